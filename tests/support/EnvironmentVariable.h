#pragma once

#include <cstdlib>

namespace vor38::test
{
// setenv and unsetenv are POSIX; the Windows C run-time has _putenv_s, which removes a variable when
// given an empty value.
inline void setEnvironmentVariable(const char* name, const char* value)
{
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

inline void unsetEnvironmentVariable(const char* name)
{
#ifdef _WIN32
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}
} // namespace vor38::test
