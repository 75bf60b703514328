#pragma once

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace vor38
{

// A lock for very short critical sections shared with the audio thread: no system call, no
// allocation. Meets the Lockable requirements, so std::scoped_lock works with it.
class SpinLock
{
public:
    void lock() noexcept
    {
        while (flag.test_and_set(std::memory_order_acquire))
        {
            while (flag.test(std::memory_order_relaxed))
                pause();
        }
    }

    bool try_lock() noexcept { return !flag.test_and_set(std::memory_order_acquire); }
    void unlock() noexcept { flag.clear(std::memory_order_release); }

private:
    // Tells the core that this is a spin-wait, so that a sibling hardware thread gets its resources:
    // x86 PAUSE (which also spares the pipeline flush when the flag changes), arm64 YIELD.
    static void pause() noexcept
    {
#if defined(__x86_64__) || defined(__i386__)
        _mm_pause();
#elif defined(__aarch64__) || defined(__arm__)
        asm volatile("yield");
#endif
    }

    std::atomic_flag flag;
};

} // namespace vor38
