/*
 * Checks that vor38-render refuses bad input files, parameters, outputs and options with the
 * expected exit code and stderr message. It also checks that it leaves the test folder exactly as
 * it was, and that an interrupt or a refused run leaves no output. RenderErrorTest::SetUp fills
 * the folder with fixture files. expectRefused expands the {dir} placeholder, snapshots the
 * folder, runs the program with stderr captured, then compares the exit code, the message and the
 * folder. A last test checks that --help names every processor parameter.
 */
#include "RenderTestSupport.h"
#include "processor/PluginProcessor.h"

#include <unistd.h>

namespace
{
// Exit code for runs that fail on the files themselves (missing, unreadable, unwritable, not a
// preset); usage is for command lines that are refused as written.
constexpr int failure = 1;
constexpr int usage = 2;

struct ErrorCase
{
    const char* name;
    juce::StringArray arguments; // {dir} stands for the test's folder
    const char* message;         // part of what must appear on stderr
    int exitCode;
    // The path that must not exist as a file afterwards; cases whose output is not {dir}/out.wav
    // set it, and "output is a folder" points it at a name that never exists because folder.wav is
    // a directory.
    const char* output = "{dir}/out.wav";
};
} // namespace

class RenderErrorTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // 0.1 s at 48 kHz is 4800 frames; the "timed change after the end" case relies on this
        // length to reject --at 0.2 and to print 0.100 s.
        writeAudioFile(file("in.wav"), testSignal(1, 48000, 0.1), 48000);
        // Three channels, to hit the mono-and-stereo-only refusal.
        writeAudioFile(file("three.wav"), testSignal(3, 48000, 0.1), 48000);
        file("notes.txt").replaceWithText("not audio\n");
        // Content that no audio reader accepts, under a .wav name.
        file("noise.wav").replaceWithText("RIFF....WAVEjunkjunkjunk");
        // A directory with an audio name, used both as an input and as an output that must be
        // refused.
        file("folder.wav").createDirectory();
    }

    // Replaces every {dir} in every argument with the test folder's full path, so case tables can
    // be written without knowing the folder.
    juce::StringArray expand(const juce::StringArray& arguments) const
    {
        juce::StringArray expanded;
        for (const auto& argument : arguments)
            expanded.add(argument.replace("{dir}", folder.getFullPathName()));
        return expanded;
    }

    // Everything in the folder, hidden files too: a temporary file left behind would show here.
    juce::StringArray listing()
    {
        juce::StringArray names;
        // Recursive, so a file left inside locked/ or folder.wav/ shows up as well.
        for (const auto& entry :
             juce::RangedDirectoryIterator(folder, true, "*", juce::File::findFilesAndDirectories))
            names.add(entry.getFile().getRelativePathFrom(folder));
        // Sorted so the comparison does not depend on the iterator's order.
        names.sort(false);
        return names;
    }

    void expectRefused(const ErrorCase& c)
    {
        SCOPED_TRACE(c.name);
        // Taken before the run, so only files the program creates count as changes.
        const auto before = listing();
        // true captures stderr, where the refusal messages are expected.
        const auto run = runRender(expand(c.arguments), true);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.text;
        EXPECT_TRUE(run.text.contains(c.message)) << "stderr: " << run.text;
        // Checked separately from the listing so that a written output gets its own failure
        // message.
        EXPECT_FALSE(
            juce::File(juce::String(c.output).replace("{dir}", folder.getFullPathName())).existsAsFile());
        // Joined into one string so a mismatch prints both listings side by side.
        EXPECT_EQ(listing().joinIntoString(" "), before.joinIntoString(" "));
    }
};

TEST_F(RenderErrorTest, BadInputFilesAreRefused)
{
    const ErrorCase cases[] = {
        {"missing input", {"{dir}/nothing.wav", "{dir}/out.wav"}, "no such file", failure},
        {"input is a folder", {"{dir}/folder.wav", "{dir}/out.wav"}, "it is a folder", failure},
        {"text file", {"{dir}/notes.txt", "{dir}/out.wav"}, "is not a WAV, AIFF or FLAC file", failure},
        {"damaged WAV", {"{dir}/noise.wav", "{dir}/out.wav"}, "is not a WAV, AIFF or FLAC file", failure},
        {"three channels", {"{dir}/three.wav", "{dir}/out.wav"}, "only mono and stereo", failure},
    };
    for (const auto& c : cases)
        expectRefused(c);
}

TEST_F(RenderErrorTest, BadParametersAreRefused)
{
    const ErrorCase cases[] = {
        {"unknown parameter",
         {"{dir}/in.wav", "{dir}/out.wav", "--gain", "1"},
         "unknown option or parameter '--gain'",
         usage},
        {"drive above range",
         {"{dir}/in.wav", "{dir}/out.wav", "--drive", "1.5"},
         "--drive 1.5 is out of range (0 .. 1)",
         usage},
        {"highpass below range",
         {"{dir}/in.wav", "{dir}/out.wav", "--highpassFreq=10"},
         "out of range (20 .. 500)",
         usage},
        {"negative mix", {"{dir}/in.wav", "{dir}/out.wav", "--mix", "-1"}, "out of range (0 .. 100)", usage},
        {"lowpass above range",
         {"{dir}/in.wav", "{dir}/out.wav", "--lowpassFreq", "22000"},
         "out of range (8000 .. 20000)",
         usage},
        {"switch above range",
         {"{dir}/in.wav", "{dir}/out.wav", "--zenerSwitch", "2"},
         "out of range (0 .. 1)",
         usage},
        {"not a number",
         {"{dir}/in.wav", "{dir}/out.wav", "--tone", "loud"},
         "--tone expects a number",
         usage},
        {"not a switch value",
         {"{dir}/in.wav", "{dir}/out.wav", "--bypass", "maybe"},
         "expects 0/1, off/on",
         usage},
        {"not finite", {"{dir}/in.wav", "{dir}/out.wav", "--drive", "nan"}, "expects a number", usage},
        {"missing value", {"{dir}/in.wav", "{dir}/out.wav", "--drive"}, "--drive needs a value", usage},
        {"timed change of an unknown parameter",
         {"{dir}/in.wav", "{dir}/out.wav", "--at", "0.05", "gain=1"},
         "--at 0.05 gain=1: unknown parameter 'gain'",
         usage},
        {"timed change out of range",
         {"{dir}/in.wav", "{dir}/out.wav", "--at", "0.05", "drive=1.5"},
         "--at 0.05 drive 1.5 is out of range (0 .. 1)",
         usage},
        {"timed change after the end",
         {"{dir}/in.wav", "{dir}/out.wav", "--at", "0.2", "drive=0.5"},
         "beyond the end of the input (0.100 s)",
         usage},
        {"timed change without a value",
         {"{dir}/in.wav", "{dir}/out.wav", "--at", "0.05", "drive"},
         "--at expects SECONDS ID=VALUE",
         usage},
        {"timed change at a negative time",
         {"{dir}/in.wav", "{dir}/out.wav", "--at", "-1", "drive=0.5"},
         "--at expects SECONDS ID=VALUE",
         usage},
        {"timed change without a time",
         {"{dir}/in.wav", "{dir}/out.wav", "--at"},
         "--at needs a value",
         usage},
        {"missing preset",
         {"{dir}/in.wav", "{dir}/out.wav", "--preset", "{dir}/none.mvpreset"},
         "no such file",
         failure},
        {"not a preset",
         {"{dir}/in.wav", "{dir}/out.wav", "--preset", "{dir}/notes.txt"},
         "is not a VOR38 preset",
         failure},
    };
    for (const auto& c : cases)
        expectRefused(c);
}

TEST_F(RenderErrorTest, BadOutputsAndOptionsAreRefused)
{
    const ErrorCase cases[] = {
        {"missing folder",
         {"{dir}/in.wav", "{dir}/no/such/out.wav"},
         "does not exist",
         failure,
         "{dir}/no/such/out.wav"},
        {"folder is a file",
         {"{dir}/in.wav", "{dir}/in.wav/out.wav"},
         "is not a folder",
         failure,
         "{dir}/in.wav/out.wav"},
        {"output is a folder",
         {"{dir}/in.wav", "{dir}/folder.wav"},
         "it is a folder",
         failure,
         "{dir}/nothing"},
        {"not a WAV name", {"{dir}/in.wav", "{dir}/out.flac"}, "must end in .wav", usage, "{dir}/out.flac"},
        {"no output", {"{dir}/in.wav"}, "expected an INPUT and an OUTPUT", usage},
        {"extra argument", {"{dir}/in.wav", "{dir}/out.wav", "{dir}/more.wav"}, "unexpected argument", usage},
        {"block size 0",
         {"{dir}/in.wav", "{dir}/out.wav", "--block-size", "0"},
         "--block-size must be",
         usage},
        {"fractional block size",
         {"{dir}/in.wav", "{dir}/out.wav", "--block-size", "10.5"},
         "--block-size must be",
         usage},
        {"sample rate too low",
         {"{dir}/in.wav", "{dir}/out.wav", "--sample-rate", "100"},
         "--sample-rate must be",
         usage},
        {"flag with a value",
         {"{dir}/in.wav", "{dir}/out.wav", "--float=yes"},
         "--float takes no value",
         usage},
    };
    for (const auto& c : cases)
        expectRefused(c);
}

TEST_F(RenderErrorTest, ReadOnlyFolderIsRefused)
{
    // Permissions do not stop root, so the program would write and the refusal could not happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write into read-only folders";
    ASSERT_TRUE(file("locked").createDirectory());
    ASSERT_TRUE(file("locked").setReadOnly(true));
    expectRefused({"read-only folder",
                   {"{dir}/in.wav", "{dir}/locked/out.wav"},
                   "cannot write",
                   failure,
                   "{dir}/locked/out.wav"});
    // Write permission is restored so TearDown can delete the folder; EXPECT failures above are
    // not fatal, so this line still runs.
    file("locked").setReadOnly(false);
}

// A failed run must not touch a file that is already there under the output's name.
TEST_F(RenderErrorTest, FailedRunLeavesAnExistingOutputAlone)
{
    ASSERT_TRUE(file("out.wav").replaceWithText("earlier result"));
    // --drive 2 is outside 0 .. 1, so the run is refused as a usage error, and the file must keep
    // its text.
    const auto run = runRender(expand({"{dir}/in.wav", "{dir}/out.wav", "--drive", "2"}), true);
    EXPECT_EQ(run.exitCode, usage);
    EXPECT_EQ(file("out.wav").loadFileAsString(), "earlier result");
}

// Interrupted (Ctrl+C) in the middle of a file, the program stops and removes what it had written.
TEST_F(RenderErrorTest, InterruptionLeavesNoOutput)
{
    // A minute of audio takes several times longer than the 0.6 s before the signal, which so
    // arrives in the middle of the render.
    writeAudioFile(file("long.wav"), testSignal(2, 48000, 60.0), 48000, 16);
    const auto before = listing();
    // timeout sends SIGINT after 0.6 s; --preserve-status makes timeout exit with the program's
    // own status instead of its own timeout code.
    const auto run = runProgram({"timeout", "--preserve-status", "-s", "INT", "0.6", VOR38_RENDER_PROGRAM,
                                 path("long.wav"), path("out.wav")},
                                true);
    // 130 is 128 plus SIGINT's signal number 2, the usual status of a process ended by Ctrl+C.
    EXPECT_EQ(run.exitCode, 130) << run.text;
    EXPECT_EQ(listing().joinIntoString(" "), before.joinIntoString(" "));
}

// --help lists every parameter of the processor, so new parameters cannot be forgotten there.
TEST_F(RenderTest, HelpListsEveryParameterWithItsRange)
{
    const auto run = runRender({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.text.contains("Usage: vor38-render INPUT OUTPUT"));

    // A fresh processor supplies the real parameter list; the reference dynamic_cast throws
    // std::bad_cast, failing the test, if a parameter is not ranged.
    QuarvelAudioProcessor processor;
    for (auto* base : processor.getParameters())
    {
        const auto& parameter = dynamic_cast<juce::RangedAudioParameter&>(*base);
        // The trailing space stops a prefix from matching, for example "--mix" inside a longer
        // name.
        EXPECT_TRUE(run.text.contains("--" + parameter.getParameterID() + " ")) << parameter.getParameterID();
    }
    // The highpass and lowpass ranges, the same text the out-of-range messages use.
    EXPECT_TRUE(run.text.contains("20 .. 500"));
    EXPECT_TRUE(run.text.contains("8000 .. 20000"));
}
