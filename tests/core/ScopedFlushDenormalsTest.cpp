#include "core/ScopedFlushDenormals.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{

// Through a volatile, so that the compiler cannot work the product out at build time.
float product(float a, float b)
{
    volatile float x = a;
    return x * b;
}

} // namespace

// Half the smallest normal float: a denormal result, zero while flushing, restored afterwards. On
// CPUs without a flush mode of ours (neither x86 nor arm64) there is nothing to check.
TEST(ScopedFlushDenormals, FlushesDenormalResultsWithinItsScopeOnly)
{
#if defined(__x86_64__) || defined(__aarch64__)
    const float smallest = std::numeric_limits<float>::min();
    const float denormal = product(smallest, 0.5f);
    ASSERT_GT(denormal, 0.0f);
    {
        const vor38::ScopedFlushDenormals flush;
        EXPECT_EQ(product(smallest, 0.5f), 0.0f);
    }
    EXPECT_EQ(product(smallest, 0.5f), denormal);
#else
    GTEST_SKIP() << "no flush mode on this CPU";
#endif
}
