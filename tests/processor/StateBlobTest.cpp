/*
 * Checks the byte layout and XML content of the processor's saved state, and how restoring it
 * treats good, damaged and empty input. The helpers build blobs by hand in the same layout: a
 * four-byte magic value, a four-byte little-endian text length, the XML text and a closing zero
 * byte. They also convert between a parameter's real value and its 0..1 host value. Each test
 * works on a fresh processor, so its defaults are the reference that a refused blob must leave
 * untouched.
 */
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Returns whatever getStateInformation writes for the processor's current parameter values.
juce::MemoryBlock stateOf(QuarvelAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    return block;
}

// Assembles four bytes, least significant first. The caller must leave at least four bytes after
// offset.
uint32_t readLittleEndian32(const juce::MemoryBlock& block, size_t offset)
{
    const auto* bytes = static_cast<const uint8_t*>(block.getData()) + offset;
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Wraps arbitrary text the way the binary XML helper does: magic, length, text, zero byte.
juce::MemoryBlock blobAround(const juce::String& text, int lengthAdjustment = 0)
{
    // lengthAdjustment is added to the true byte count, so a test can write a length field that
    // disagrees with the text that follows.
    juce::MemoryBlock block;
    juce::MemoryOutputStream out(block, false);
    out.writeInt(0x21324356);
    const auto utf8 = text.toRawUTF8();
    const auto length = std::strlen(utf8);
    out.writeInt(static_cast<int>(length) + lengthAdjustment);
    out.write(utf8, length);
    out.writeByte(0);
    // Flushing trims the block to the bytes written. A 50-byte text therefore gives a 59-byte
    // blob.
    out.flush();
    return block;
}

void setReal(QuarvelAudioProcessor& processor, const char* id, float value)
{
    auto* p = processor.apvts.getParameter(id);
    // The host call takes a 0..1 value, so the real value is mapped through the parameter's own
    // range first.
    p->setValueNotifyingHost(p->convertTo0to1(value));
}

float realValue(QuarvelAudioProcessor& processor, const char* id)
{
    auto* p = processor.apvts.getParameter(id);
    return p->convertFrom0to1(p->getValue());
}

void restore(QuarvelAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
}

// The twelve parameter ids in alphabetical order. The saved XML must list its PARAM children in
// exactly this order.
const char* const kSortedIds[] = {"autoGain",     "bypass",          "drive",       "driveModel",
                                  "highpassFreq", "inputTrim",       "lowpassFreq", "mix",
                                  "outputTrim",   "overdriveSwitch", "tone",        "zenerSwitch"};
} // namespace

TEST(StateBlob, HasMagicLengthAndTrailingZero)
{
    QuarvelAudioProcessor processor;
    const auto blob = stateOf(processor);
    ASSERT_GT(blob.getSize(), 9u);
    const auto* bytes = static_cast<const uint8_t*>(blob.getData());
    // These bytes are the magic int written least significant byte first.
    EXPECT_EQ(bytes[0], 0x56);
    EXPECT_EQ(bytes[1], 0x43);
    EXPECT_EQ(bytes[2], 0x32);
    EXPECT_EQ(bytes[3], 0x21);
    // The length field excludes the 8 header bytes and the trailing zero. A 200-byte text gives a
    // 209-byte blob with 200 here.
    EXPECT_EQ(readLittleEndian32(blob, 4), blob.getSize() - 9);
    EXPECT_EQ(bytes[blob.getSize() - 1], 0);
}

TEST(StateBlob, XmlIsOneLineWithSortedParamChildren)
{
    QuarvelAudioProcessor processor;
    const auto blob = stateOf(processor);
    // Skips the 8-byte header and drops the trailing zero, leaving just the XML text.
    const juce::String text(static_cast<const char*>(blob.getData()) + 8, blob.getSize() - 9);
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Parameters"));
    EXPECT_FALSE(text.containsChar('\n'));

    const auto xml = juce::parseXML(text);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "Parameters");
    ASSERT_EQ(xml->getNumChildElements(), static_cast<int>(std::size(kSortedIds)));
    for (int i = 0; i < xml->getNumChildElements(); ++i)
    {
        const auto* child = xml->getChildElement(i);
        EXPECT_EQ(child->getTagName(), "PARAM");
        EXPECT_EQ(child->getAttributeName(0), "id");
        EXPECT_EQ(child->getAttributeName(1), "value");
        EXPECT_EQ(child->getStringAttribute("id"), kSortedIds[i]);
    }
    // Real (not normalised) values, printed however the framework prints a double.
    EXPECT_EQ(xml->getChildElement(0)->getDoubleAttribute("value"), 1.0);
    // Child 6 is lowpassFreq, and child 0 is autoGain. The defaults are compared as real values,
    // not 0..1 ones.
    EXPECT_EQ(xml->getChildElement(6)->getDoubleAttribute("value"), 20000.0);
}

TEST(StateBlob, RoundTripRestoresEveryParameter)
{
    QuarvelAudioProcessor processor;
    const std::pair<const char*, float> saved[] = {
        {"drive", 0.734f},  {"tone", -3.5f},       {"overdriveSwitch", 1.0f}, {"zenerSwitch", 1.0f},
        {"autoGain", 0.0f}, {"bypass", 1.0f},      {"inputTrim", 4.2f},       {"outputTrim", -7.5f},
        {"mix", 42.5f},     {"highpassFreq", 120}, {"lowpassFreq", 9000}};
    for (auto [id, value] : saved)
        setReal(processor, id, value);
    const auto blob = stateOf(processor);

    QuarvelAudioProcessor fresh;
    restore(fresh, blob);
    for (auto [id, value] : saved)
        EXPECT_NEAR(realValue(fresh, id), value, 1e-4f) << id;
}

TEST(StateBlob, LowerCaseRootTagIsAccepted)
{
    QuarvelAudioProcessor processor;
    // The root tag is written in lower case here, unlike the "Parameters" that saving produces.
    restore(processor, blobAround("<parameters><PARAM id=\"drive\" value=\"0.5\"/></parameters>"));
    EXPECT_FLOAT_EQ(processor.driveParam->get(), 0.5f);
}

TEST(StateBlob, MalformedBlobsChangeNothing)
{
    const juce::String goodXml = "<Parameters><PARAM id=\"drive\" value=\"0.9\"/></Parameters>";
    auto wrongMagic = blobAround(goodXml);
    // Changing the first byte breaks the magic while the length and text stay valid.
    static_cast<uint8_t*>(wrongMagic.getData())[0] = 0x57;
    const auto fullBlob = blobAround(goodXml);

    // Each blob fails a different check: the root tag, a header with no text, a bare magic value,
    // the magic itself, a length past the end, a zero length, and text that is not XML.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        {"other root tag", blobAround("<Preset><PARAM id=\"drive\" value=\"0.9\"/></Preset>")},
        {"eight bytes", juce::MemoryBlock(fullBlob.getData(), 8)},
        {"four bytes", juce::MemoryBlock(fullBlob.getData(), 4)},
        {"wrong magic", wrongMagic},
        {"length larger than the data", blobAround("<Parameters><PARAM id=\"drive\" value=\"0.9\"/>", 4000)},
        {"zero length", blobAround(goodXml, -goodXml.length())},
        {"not xml", blobAround("drive=0.9; this is not xml")},
    };

    for (const auto& [name, blob] : cases)
    {
        QuarvelAudioProcessor processor;
        const auto before = stateOf(processor);
        restore(processor, blob);
        EXPECT_EQ(stateOf(processor), before) << name;
        // 0.1 is the drive value a fresh processor reports. A partly applied blob would have moved
        // it to 0.9.
        EXPECT_FLOAT_EQ(processor.driveParam->get(), 0.1f) << name;
    }
}

// Damaged blobs that JUCE 7.0.5's XML reader mishandles: text ending inside a UTF-8 sequence (read
// past the end) and a processing instruction followed by text inside an element (never returns).
TEST(StateBlob, BlobsThatTripTheXmlReaderAreRefused)
{
    const juce::String valid = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Parameters><PARAM id=\"drive\" "
                               "value=\"0.5\"/>";
    auto truncatedUtf8 = blobAround(valid + "<PARAM id=\"tone\" value=\"1\"/></Parameters>");
    auto* bytes = static_cast<char*>(truncatedUtf8.getData());
    const auto size = truncatedUtf8.getSize();
    // The last byte is the zero terminator, so size - 2 is the final '>' of the text.
    bytes[size - 2] = static_cast<char>(0xe2); // the text now ends with the first byte of a three-byte sequence

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        {"text ends inside a UTF-8 sequence", truncatedUtf8},
        {"processing instruction inside an element", blobAround(valid + "<?x?>text</Parameters>")},
    };
    for (const auto& [name, blob] : cases)
    {
        QuarvelAudioProcessor processor;
        const auto before = stateOf(processor);
        restore(processor, blob);
        EXPECT_EQ(stateOf(processor), before) << name;
    }
}

TEST(StateBlob, EmptyAndNullDataAreIgnored)
{
    QuarvelAudioProcessor processor;
    const auto before = stateOf(processor);
    // Both a null pointer and a real pointer with size zero must leave the state as it was.
    processor.setStateInformation(nullptr, 0);
    processor.setStateInformation(before.getData(), 0);
    EXPECT_EQ(stateOf(processor), before);
}
