#include "SampleStream.h"

#include "RenderError.h"

void ReaderStream::read(float* const* channels, int numSamples)
{
    // The reader pads with zeros past the end of the file by itself.
    if (!reader.read(channels, getNumChannels(), position, numSamples))
        throw RenderError("reading the input failed at sample " + std::to_string(position));
    position += numSamples;
}
