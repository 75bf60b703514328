// lv2-render URI IN.wav OUT.wav [PARAMETER=VALUE ...]: runs an LV2 plug-in over a sound file,
// offline, and writes what it outputs. A minimal host for checks like tools/ci/cross-arm64-plugin.sh,
// built for the build machine and for arm64 from this one file.
//
// Why not lilv's lv2apply: it connects only audio and control ports and refuses the plug-in when any
// other port is not optional, and JUCE's LV2 wrapper has an atom control port; JUCE also takes its
// parameters as patch:Set messages (lv2:Parameter), not as control ports. This host connects the atom
// ports, sends every PARAMETER=VALUE as a patch:Set before the first block (PARAMETER is the part of
// the parameter's URI after "URI:"), and gives the plug-in the features JUCE requires (urid:map,
// options with the block lengths and the sample rate, boundedBlockLength). The plug-in is found
// through LV2_PATH. The input's channels must match the plug-in's audio inputs.
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/patch/patch.h>
#include <lv2/urid/urid.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

// Each run gets at most this many frames; the same value is announced as the maximum and nominal
// block length and sizes every audio port buffer.
constexpr int blockLength = 512;
// Room for the plug-in's messages; JUCE asks for at least 9056 bytes (rsz:minimumSize).
constexpr std::size_t atomBufferBytes = 65536;

// URIs to numbers and back, as LV2's urid:map and urid:unmap features.
class UridMap
{
public:
    // Returns the URID for uri, giving a new one on first sight: the first distinct URI gets 1,
    // the next 2, and mapping a URI again returns its earlier number.
    LV2_URID map(const char* uri)
    {
        // Numbering starts at 1 because 0 stands for no URID in LV2; on a duplicate, try_emplace
        // leaves the existing entry alone and nothing is appended.
        const auto [it, added] = ids.try_emplace(uri, static_cast<LV2_URID>(uris.size() + 1));
        if (added)
            uris.push_back(it->first);
        return it->second;
    }
    const char* unmap(LV2_URID id) const
    {
        // Ids 0 and those above the count come back as nullptr; otherwise id n is the n-th URI
        // mapped.
        return id >= 1 && id <= uris.size() ? uris[id - 1].c_str() : nullptr;
    }

    // Captureless lambdas convert to the C function pointers LV2 expects, and the handle is this
    // object, so the plug-in calls back into it only as long as it stays where it was built.
    LV2_URID_Map mapFeature{this, [](LV2_URID_Map_Handle self, const char* uri)
                            { return static_cast<UridMap*>(self)->map(uri); }};
    LV2_URID_Unmap unmapFeature{this, [](LV2_URID_Unmap_Handle self, LV2_URID id)
                                { return static_cast<const UridMap*>(self)->unmap(id); }};

private:
    std::unordered_map<std::string, LV2_URID> ids;
    std::deque<std::string> uris; // a deque: the strings unmap returned stay where they are
};

// An 8-byte aligned buffer for an atom sequence.
struct AtomBuffer
{
    // 65536 bytes held as 8192 words, giving the 8-byte alignment atoms need.
    std::vector<std::uint64_t> words = std::vector<std::uint64_t>(atomBufferBytes / sizeof(std::uint64_t));
    LV2_Atom_Sequence* sequence() { return reinterpret_cast<LV2_Atom_Sequence*>(words.data()); }
};

struct SoundFile
{
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> interleaved;
};

// Reads a whole sound file as interleaved floats and throws when it cannot be opened or fewer
// frames arrive than its header declared.
SoundFile readSoundFile(const char* path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (file == nullptr)
        throw std::runtime_error(std::string("cannot read ") + path + ": " + sf_strerror(nullptr));
    SoundFile sound{info.samplerate, info.channels, std::vector<float>(info.frames * info.channels)};
    const auto frames = sf_readf_float(file, sound.interleaved.data(), info.frames);
    sf_close(file);
    if (frames != info.frames)
        throw std::runtime_error(std::string("short read from ") + path);
    return sound;
}

// Writes the interleaved samples as a 32-bit float WAV at the sound's rate and channel count,
// throwing on an open failure or a short write.
void writeFloatWav(const char* path, const SoundFile& sound)
{
    SF_INFO info{};
    info.samplerate = sound.sampleRate;
    info.channels = sound.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path, SFM_WRITE, &info);
    if (file == nullptr)
        throw std::runtime_error(std::string("cannot write ") + path + ": " + sf_strerror(nullptr));
    // Frames are samples divided by channels: 1024 stereo floats make 512 frames.
    const sf_count_t frames = static_cast<sf_count_t>(sound.interleaved.size()) / sound.channels;
    const auto written = sf_writef_float(file, sound.interleaved.data(), frames);
    sf_close(file);
    if (written != frames)
        throw std::runtime_error(std::string("short write to ") + path);
}

struct ParameterValue
{
    std::string uri;
    float value;
};

// Turns each NAME=VALUE argument into a full parameter URI and a float: with plug-in URI U,
// gain=0.5 becomes U:gain with 0.5.
std::vector<ParameterValue> parseParameters(const std::string& pluginUri, int count, char** args)
{
    std::vector<ParameterValue> parameters;
    for (int i = 0; i < count; ++i)
    {
        const std::string arg = args[i];
        const auto equals = arg.find('=');
        // Rejects an argument with no '=' or with nothing before it.
        if (equals == std::string::npos || equals == 0)
            throw std::runtime_error("expected PARAMETER=VALUE, got " + arg);
        char* end = nullptr;
        const float value = std::strtof(arg.c_str() + equals + 1, &end);
        // strtof must consume the whole rest of the argument: an empty value and trailing text
        // such as 0.5x both fail.
        if (end == arg.c_str() + equals + 1 || *end != '\0')
            throw std::runtime_error("not a number in " + arg);
        parameters.push_back({pluginUri + ":" + arg.substr(0, equals), value});
    }
    return parameters;
}

class Host
{
public:
    // Finds the plug-in, builds the options and features it is given, instantiates it at the
    // input's sample rate and connects every port, throwing at the first step that fails.
    Host(const char* pluginUri, double sampleRate) : world(lilv_world_new(), lilv_world_free)
    {
        lilv_world_load_all(world.get());
        LilvNode* uri = lilv_new_uri(world.get(), pluginUri);
        plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world.get()), uri);
        lilv_node_free(uri);
        if (plugin == nullptr)
            throw std::runtime_error(std::string("no plug-in ") + pluginUri + " in LV2_PATH");

        sampleRateOption = static_cast<float>(sampleRate);
        const LV2_URID intType = urids.map(LV2_ATOM__Int);
        const LV2_URID floatType = urids.map(LV2_ATOM__Float);
        // Each option points at a member rather than holding its value, so minBlock, maxBlock and
        // sampleRateOption must outlive the instance; the nominal length reuses maxBlock, and the
        // zeroed last entry ends the array.
        options = {{LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__minBlockLength), sizeof(int), intType,
                    &minBlock},
                   {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__maxBlockLength), sizeof(int), intType,
                    &maxBlock},
                   {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__nominalBlockLength), sizeof(int),
                    intType, &maxBlock},
                   {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_PARAMETERS__sampleRate), sizeof(float), floatType,
                    &sampleRateOption},
                   {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
        // boundedBlockLength carries no data: its presence tells the plug-in that every run stays
        // within the announced minimum and maximum.
        features = {{LV2_URID__map, &urids.mapFeature},
                    {LV2_URID__unmap, &urids.unmapFeature},
                    {LV2_OPTIONS__options, options.data()},
                    {LV2_BUF_SIZE__boundedBlockLength, nullptr}};
        // featureList points into features, which is not resized afterwards, and ends with the
        // nullptr that terminates the list for instantiation.
        for (auto& feature : features)
            featureList.push_back(&feature);
        featureList.push_back(nullptr);

        instance = lilv_plugin_instantiate(plugin, sampleRate, featureList.data());
        if (instance == nullptr)
            throw std::runtime_error(std::string("cannot instantiate ") + pluginUri);
        // Ports can only be connected once an instance exists.
        connectPorts();
    }

    // Runs before the members are destroyed, so the instance is freed while world is still alive.
    ~Host()
    {
        if (instance != nullptr)
            lilv_instance_free(instance);
    }

    // Copying is deleted because the options, features and connected ports hold addresses of this
    // object's members.
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    int audioInputs() const { return static_cast<int>(audioIn.size()); }
    int audioOutputs() const { return static_cast<int>(audioOut.size()); }

    // Activates the plug-in, feeds it the input in blocks of blockLength frames and deactivates
    // it; 1300 frames run as 512, 512 and 276. The output keeps the input's sample rate and takes
    // the plug-in's output channel count.
    SoundFile render(const SoundFile& input, const std::vector<ParameterValue>& parameters)
    {
        const int frames = static_cast<int>(input.interleaved.size()) / input.channels;
        SoundFile output{input.sampleRate, audioOutputs(),
                         std::vector<float>(std::size_t(frames) * audioOutputs())};

        lilv_instance_activate(instance);
        for (int start = 0; start < frames; start += blockLength)
        {
            const int n = std::min(blockLength, frames - start);
            // Parameters go only into the first block; later blocks get an empty sequence, so each
            // patch:Set is delivered once.
            writeMessages(start == 0 ? parameters : std::vector<ParameterValue>{});
            // Deinterleaves: sample k of channel c in this block sits at (start + k) * channels +
            // c.
            for (int c = 0; c < audioInputs(); ++c)
                for (int k = 0; k < n; ++k)
                    audioIn[c][k] = input.interleaved[std::size_t(start + k) * input.channels + c];
            lilv_instance_run(instance, static_cast<std::uint32_t>(n));
            for (int c = 0; c < audioOutputs(); ++c)
                for (int k = 0; k < n; ++k)
                    output.interleaved[std::size_t(start + k) * output.channels + c] = audioOut[c][k];
        }
        lilv_instance_deactivate(instance);
        return output;
    }

private:
    // Creates and frees a node for the class URI on each call, so nothing is kept between checks.
    bool portIs(const LilvPort* port, const char* classUri) const
    {
        LilvNode* node = lilv_new_uri(world.get(), classUri);
        const bool is = lilv_port_is_a(plugin, port, node);
        lilv_node_free(node);
        return is;
    }

    // Connects each port to a buffer by kind: audio ports to blockLength floats, control ports to
    // an entry of controls set to the port's default, atom ports to atomIn or atomOut; a port of
    // any other kind throws.
    void connectPorts()
    {
        const std::uint32_t count = lilv_plugin_get_num_ports(plugin);
        // Sized for every port before any address is taken, so the control pointers handed out
        // below stay valid; entries of non-control ports stay unused.
        controls.resize(count, 0.0f);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
            // A port not marked as input is treated as an output.
            const bool input = portIs(port, LV2_CORE__InputPort);
            if (portIs(port, LV2_CORE__AudioPort))
            {
                auto& buffers = input ? audioIn : audioOut;
                // Growing audioIn or audioOut moves the inner vectors, which keep their heap
                // storage, so data pointers connected earlier remain valid.
                buffers.emplace_back(blockLength, 0.0f);
                lilv_instance_connect_port(instance, i, buffers.back().data());
            }
            else if (portIs(port, LV2_CORE__ControlPort))
            {
                LilvNode* defaultValue = nullptr;
                // Only the default is asked for; a control port without one stays at 0.
                lilv_port_get_range(plugin, port, &defaultValue, nullptr, nullptr);
                if (defaultValue != nullptr)
                    controls[i] = lilv_node_as_float(defaultValue);
                lilv_node_free(defaultValue);
                lilv_instance_connect_port(instance, i, &controls[i]);
            }
            else if (portIs(port, LV2_ATOM__AtomPort))
            {
                AtomBuffer& buffer = input ? atomIn : atomOut;
                lilv_instance_connect_port(instance, i, buffer.sequence());
            }
            else
            {
                const LilvNode* symbol = lilv_port_get_symbol(plugin, port);
                throw std::runtime_error(std::string("port ") + lilv_node_as_string(symbol) +
                                         " is of a kind this host does not know");
            }
        }
    }

    // The input sequence holds the given patch:Set messages at time 0; the output sequence is reset
    // to an empty chunk of its whole capacity, as the atom extension asks of a host before each run.
    void writeMessages(const std::vector<ParameterValue>& parameters)
    {
        // The input sequence is rebuilt from the start of atomIn before every run, overwriting the
        // previous block's messages.
        lv2_atom_forge_set_buffer(&forge, reinterpret_cast<std::uint8_t*>(atomIn.words.data()),
                                  atomBufferBytes);
        LV2_Atom_Forge_Frame sequenceFrame;
        // Unit 0 makes event times count audio frames.
        lv2_atom_forge_sequence_head(&forge, &sequenceFrame, 0);
        for (const auto& parameter : parameters)
        {
            LV2_Atom_Forge_Frame objectFrame;
            // Each message is stamped at the block's first frame.
            lv2_atom_forge_frame_time(&forge, 0);
            lv2_atom_forge_object(&forge, &objectFrame, 0, urids.map(LV2_PATCH__Set));
            lv2_atom_forge_key(&forge, urids.map(LV2_PATCH__property));
            lv2_atom_forge_urid(&forge, urids.map(parameter.uri.c_str()));
            lv2_atom_forge_key(&forge, urids.map(LV2_PATCH__value));
            lv2_atom_forge_float(&forge, parameter.value);
            lv2_atom_forge_pop(&forge, &objectFrame);
        }
        lv2_atom_forge_pop(&forge, &sequenceFrame);

        LV2_Atom_Sequence* out = atomOut.sequence();
        // The capacity excludes the 8-byte atom header: 65536 - 8 = 65528 bytes for the plug-in to
        // write into.
        out->atom.size = atomBufferBytes - sizeof(LV2_Atom);
        out->atom.type = urids.map(LV2_ATOM__Chunk);
    }

    // Declared first, so the world is built before and destroyed after the members that point into
    // it.
    std::unique_ptr<LilvWorld, decltype(&lilv_world_free)> world;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;
    UridMap urids;
    // Initialised after urids, which is declared above it, since the forge maps its atom types
    // through urids.mapFeature.
    LV2_Atom_Forge forge = [this]
    {
        LV2_Atom_Forge f;
        lv2_atom_forge_init(&f, &urids.mapFeature);
        return f;
    }();
    // Targets of the options array; they must keep their addresses for as long as the instance
    // lives.
    int minBlock = 1;
    int maxBlock = blockLength;
    float sampleRateOption = 0.0f;
    std::vector<LV2_Options_Option> options;
    std::vector<LV2_Feature> features;
    std::vector<const LV2_Feature*> featureList;
    std::vector<std::vector<float>> audioIn;
    std::vector<std::vector<float>> audioOut;
    std::vector<float> controls;
    AtomBuffer atomIn;
    AtomBuffer atomOut;
};

} // namespace

int main(int argc, char** argv)
{
    // Needs at least URI, IN.wav and OUT.wav; too few arguments exit with 2, apart from failures,
    // which exit with 1.
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: lv2-render URI IN.wav OUT.wav [PARAMETER=VALUE ...]\n");
        return 2;
    }
    try
    {
        // The input is read first because its sample rate is needed to instantiate the plug-in.
        const auto input = readSoundFile(argv[2]);
        // Arguments after OUT.wav are parsed before the plug-in is loaded, so a malformed one
        // fails without instantiating it.
        const auto parameters = parseParameters(argv[1], argc - 4, argv + 4);
        Host host(argv[1], input.sampleRate);
        // Each input channel feeds one audio input port, so the counts must match exactly.
        if (host.audioInputs() != input.channels)
            throw std::runtime_error("the plug-in has " + std::to_string(host.audioInputs()) +
                                     " audio inputs, the file " + std::to_string(input.channels) +
                                     " channels");
        // Any exception from reading, parsing, loading, rendering or writing lands in the handler
        // below and exits with 1.
        writeFloatWav(argv[3], host.render(input, parameters));
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "lv2-render: %s\n", e.what());
        return 1;
    }
    return 0;
}
