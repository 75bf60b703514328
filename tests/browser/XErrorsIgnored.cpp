#include "PresetBoxTestSupport.h"

// tests/editor/XErrorHandling.cpp
void ignoreXErrorsAsStandaloneAppsDo();

namespace
{
// A bare Xvfb has no window manager, so JUCE's windows name atoms the server never created; JUCE
// ignores those errors in standalone apps and hosts, and so does this test program.
class XErrorsIgnored : public testing::Environment
{
public:
    void SetUp() override
    {
        if (presetboxtest::hasDisplay())
            ignoreXErrorsAsStandaloneAppsDo();
    }
};

testing::Environment* const xErrorsIgnored = testing::AddGlobalTestEnvironment(new XErrorsIgnored);
} // namespace
