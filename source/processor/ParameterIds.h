#pragma once

// The twelve parameter IDs. They are stored in host projects and preset files, so they never change.
namespace ParameterIds
{
inline constexpr const char* drive = "drive";
inline constexpr const char* tone = "tone";
inline constexpr const char* overdriveSwitch = "overdriveSwitch";
inline constexpr const char* zenerSwitch = "zenerSwitch";
inline constexpr const char* driveModel = "driveModel";
inline constexpr const char* autoGain = "autoGain";
inline constexpr const char* bypass = "bypass";
inline constexpr const char* inputTrim = "inputTrim";
inline constexpr const char* outputTrim = "outputTrim";
inline constexpr const char* mix = "mix";
inline constexpr const char* highpassFreq = "highpassFreq";
inline constexpr const char* lowpassFreq = "lowpassFreq";
} // namespace ParameterIds
