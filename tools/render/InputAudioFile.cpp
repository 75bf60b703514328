#include "InputAudioFile.h"

#include "RenderError.h"

InputAudioFile::InputAudioFile(const juce::File& file)
{
    const auto name = "'" + file.getFullPathName().toStdString() + "'";
    if (file.isDirectory())
        throw RenderError("cannot read " + name + ": it is a folder");
    if (!file.existsAsFile())
        throw RenderError("cannot read " + name + ": no such file");

    auto stream = std::make_unique<juce::FileInputStream>(file);
    if (stream->failedToOpen())
        throw RenderError("cannot read " + name + ": " + stream->getStatus().getErrorMessage().toStdString());

    // Every format looks at the contents, whatever the file's extension says.
    formats.registerBasicFormats();
    reader.reset(formats.createReaderFor(std::move(stream)));
    if (reader == nullptr)
        throw RenderError(name + " is not a WAV, AIFF or FLAC file, or it is damaged");
    if (reader->sampleRate <= 0.0)
        throw RenderError(name + " has no valid sample rate");
    if (reader->numChannels < 1 || reader->numChannels > 2)
        throw RenderError(name + " has " + std::to_string(reader->numChannels) +
                          " channels; only mono and stereo files can be processed");
}
