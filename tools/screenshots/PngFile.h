#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <stdexcept>

// Writes `image` to `file` as PNG, replacing it, and names the file on standard output.
inline void writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat png;
    if (!stream.openedOk() || !png.writeImageToStream(image, stream))
        throw std::runtime_error(("cannot write " + file.getFullPathName()).toStdString());
    std::cout << file.getFullPathName() << "\n";
}
