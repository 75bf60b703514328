/*
 * Opens an audio file for reading and refuses it, with a RenderError naming the full path, when it
 * is a folder, missing, unopenable, in no registered format, without a positive sample rate, or
 * not mono or stereo. The checks run in that order, so the first one that fails gives the message.
 */
#include "InputAudioFile.h"

#include "RenderError.h"

namespace
{
[[noreturn]] void refuse(const juce::File& file, const juce::String& reason)
{
    throw RenderError(("cannot read '" + file.getFullPathName() + "': " + reason).toStdString());
}
} // namespace

InputAudioFile::InputAudioFile(const juce::File& file)
{
    if (file.isDirectory())
        refuse(file, "it is a folder");
    if (!file.existsAsFile())
        refuse(file, "no such file");

    auto stream = std::make_unique<juce::FileInputStream>(file);
    if (stream->failedToOpen())
        refuse(file, stream->getStatus().getErrorMessage());

    // Every format looks at the contents, whatever the file's extension says.
    formats.registerBasicFormats();
    // createReaderFor takes ownership of the stream and returns null when no registered format
    // accepts the contents.
    reader.reset(formats.createReaderFor(std::move(stream)));
    if (reader == nullptr)
        refuse(file, "it is not a WAV, AIFF or FLAC file, or it is damaged");
    if (reader->sampleRate <= 0.0)
        refuse(file, "it has no valid sample rate");
    if (reader->numChannels < 1 || reader->numChannels > 2)
        refuse(file, "it has " + juce::String(reader->numChannels) +
                         " channels; only mono and stereo files can be processed");
}
