#pragma once

#include <stdexcept>

// A failure the user can fix (an unreadable input, an unwritable output, a broken preset). The
// message is printed as it stands, so it names the file or value concerned.
class RenderError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A malformed command line: an unknown option or parameter, a missing or out-of-range value.
class UsageError : public RenderError
{
public:
    using RenderError::RenderError;
};
