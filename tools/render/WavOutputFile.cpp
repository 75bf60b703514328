/*
 * Writes WAV audio to a hidden temporary file next to the target and moves it over the target only
 * in commit(). The constructor checks the target and its folder before opening anything, then
 * builds a JUCE writer over a file stream. write() feeds that writer float blocks, and commit()
 * flushes and closes it before the rename. The destructor closes it too, so the TemporaryFile
 * member can remove a file that was never committed.
 */
#include "WavOutputFile.h"

#include "RenderError.h"

namespace
{
std::string describe(const juce::File& file)
{
    return "'" + file.getFullPathName().toStdString() + "'";
}
} // namespace

WavOutputFile::WavOutputFile(const juce::File& targetFile, double sampleRate, int numChannels,
                             bool floatSamples)
    : target(targetFile), temporary(targetFile, juce::TemporaryFile::useHiddenFile)
{
    if (target.isDirectory())
        throw RenderError("cannot write " + describe(target) + ": it is a folder");
    const auto folder = target.getParentDirectory();
    if (folder.existsAsFile())
        throw RenderError("cannot write " + describe(target) + ": " + describe(folder) + " is not a folder");
    if (!folder.isDirectory())
        throw RenderError("cannot write " + describe(target) + ": the folder " + describe(folder) +
                          " does not exist");

    // The unique_ptr keeps owning the stream until a writer exists, so it is deleted here if the
    // writer cannot be created.
    auto stream = std::make_unique<juce::FileOutputStream>(temporary.getFile());
    if (stream->failedToOpen())
        throw RenderError("cannot write " + describe(target) + ": " +
                          stream->getStatus().getErrorMessage().toStdString());

    juce::WavAudioFormat wav;
    const int bitsPerSample = floatSamples ? 32 : 24; // JUCE writes 32-bit WAV as IEEE float
    writer.reset(wav.createWriterFor(stream.get(), sampleRate, static_cast<unsigned int>(numChannels),
                                     bitsPerSample, {}, 0));
    if (writer == nullptr)
        throw RenderError("cannot write " + describe(target) + " as WAV at " + std::to_string(sampleRate) +
                          " Hz");
    fileStream = stream.release(); // the writer owns it now
}

WavOutputFile::~WavOutputFile()
{
    // Close the stream before the temporary file is deleted.
    writer.reset();
}

void WavOutputFile::write(const float* const* channels, int numSamples)
{
    // A zero-length block is never passed to the writer.
    if (numSamples > 0 &&
        !writer->writeFromFloatArrays(channels, static_cast<int>(writer->getNumChannels()), numSamples))
        throw RenderError("writing " + describe(target) + " failed (is the disk full?)");
}

void WavOutputFile::commit()
{
    // The header is completed first, then everything buffered goes to disk, where a full disk shows.
    bool written = writer->flush();
    fileStream->flush();
    written = written && fileStream->getStatus().wasOk();
    // Resetting the writer closes the file before it is renamed over the target.
    writer.reset();
    if (!written)
        throw RenderError("writing " + describe(target) + " failed (is the disk full?)");
    // Reached only after a successful flush, so a partly written file never replaces the target.
    if (!temporary.overwriteTargetFileWithTemporary())
        throw RenderError("cannot move the finished file into place as " + describe(target));
}
