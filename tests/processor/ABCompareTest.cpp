// A/B compare without a window: what each switch keeps and what it applies.
#include "processor/PluginProcessor.h"

#include "ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
// One step of a user's session: set drive to a value, or click a slot.
struct Step
{
    // Only setDrive steps read drive; click steps leave it at 0.
    enum Kind
    {
        setDrive,
        clickA,
        clickB
    } kind;
    float drive = 0.0f;
};

// One session: steps replayed in order on a fresh harness, then the drive value and active slot it
// must end with.
struct SessionCase
{
    const char* name;
    std::vector<Step> steps;
    float expectedDrive;
    bool expectedActiveIsA;
};

class ABCompareSession : public ::testing::TestWithParam<SessionCase>
{
};

// E.g. BackToARestoresA: drive 0.4, click B, drive 0.8, click A; A's 0.4 comes back, so drive ends
// at 0.4 with A active.
TEST_P(ABCompareSession, EndsWithTheActiveSlotsSettings)
{
    ProcessorHarness h;
    auto& ab = h.processor.abCompare;
    for (const auto& step : GetParam().steps)
    {
        // Any kind other than setDrive and clickA is taken as clickB.
        if (step.kind == Step::setDrive)
            h.set("drive", step.drive);
        else if (step.kind == Step::clickA)
            ab.switchToA();
        else
            ab.switchToB();
    }
    EXPECT_FLOAT_EQ(h.get("drive"), GetParam().expectedDrive);
    EXPECT_EQ(ab.activeIsA, GetParam().expectedActiveIsA);
}

// Test names come from each case's name, so each must be unique and a valid gtest name.
INSTANTIATE_TEST_SUITE_P(
    Sessions, ABCompareSession,
    ::testing::Values(
        SessionCase{"FirstSwitchToBKeepsTheSettings", {{Step::setDrive, 0.4f}, {Step::clickB}}, 0.4f, false},
        SessionCase{"BackToARestoresA",
                    {{Step::setDrive, 0.4f}, {Step::clickB}, {Step::setDrive, 0.8f}, {Step::clickA}},
                    0.4f,
                    true},
        SessionCase{
            "BackToBRestoresB",
            {{Step::clickB}, {Step::setDrive, 0.8f}, {Step::clickA}, {Step::setDrive, 0.2f}, {Step::clickB}},
            0.8f,
            false},
        SessionCase{"ClickingTheActiveSlotChangesNothing",
                    {{Step::clickB}, {Step::setDrive, 0.7f}, {Step::clickB}},
                    0.7f,
                    false},
        SessionCase{"ChangesInAAreKeptWhenLeavingIt",
                    {{Step::setDrive, 0.3f},
                     {Step::clickB},
                     {Step::clickA},
                     {Step::setDrive, 0.9f},
                     {Step::clickB},
                     {Step::clickA}},
                    0.9f,
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// On a fresh processor A is already active, so switchToA must leave B empty: hasB false and no
// stored bytes.
TEST(ABCompare, ClickingTheActiveSlotCapturesNothing)
{
    QuarvelAudioProcessor processor;
    auto& ab = processor.abCompare;
    ab.switchToA();
    EXPECT_FALSE(ab.hasB);
    EXPECT_EQ(ab.stateB.getSize(), 0u);
}

TEST(ABCompare, AnUnreadableSnapshotChangesNoParameterButStillSwitches)
{
    ProcessorHarness h;
    auto& ab = h.processor.abCompare;
    h.set("drive", 0.3f);
    ab.switchToB();
    // Overwrites A's snapshot with 11 bytes that are not a saved state, while B is active.
    ab.stateA.replaceAll("not a state", 11);
    h.set("drive", 0.6f);
    ab.switchToA();
    EXPECT_TRUE(ab.activeIsA);
    // The drive keeps the 0.6 set on B, yet the switch still happened.
    EXPECT_FLOAT_EQ(h.get("drive"), 0.6f);
}
} // namespace
