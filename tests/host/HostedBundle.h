/*
 * Builds a plug-in instance from the bundle path that the build supplies for the chosen format,
 * the way a host would. loadBundle returns null when no plug-in type is found; a creation error is
 * recorded as a non-fatal test failure, and whatever instance was created is still returned.
 */
#pragma once

// Loads the VST3 or LV2 bundle this build produced through JUCE's hosting classes, as a DAW does.
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <memory>

enum class HostedFormat
{
    vst3,
    lv2
};

inline const char* formatName(HostedFormat format)
{
    return format == HostedFormat::vst3 ? "VST3" : "LV2";
}

inline std::unique_ptr<juce::AudioPluginInstance> loadBundle(HostedFormat format, double sampleRate,
                                                             int blockSize)
{
    juce::OwnedArray<juce::PluginDescription> types;
    std::unique_ptr<juce::AudioPluginFormat> pluginFormat;

    if (format == HostedFormat::vst3)
    {
        pluginFormat = std::make_unique<juce::VST3PluginFormat>();
        pluginFormat->findAllTypesForFile(types, VOR38_VST3_BUNDLE);
    }
    else
    {
        pluginFormat = std::make_unique<juce::LV2PluginFormat>();
        const juce::File bundle(VOR38_LV2_BUNDLE);
        // LV2 plug-ins are found by URI, so the bundle's parent folder is searched and only URIs
        // containing "vor38" are kept.
        for (const auto& uri : pluginFormat->searchPathsForPlugins(
                 juce::FileSearchPath(bundle.getParentDirectory().getFullPathName()), false, false))
            if (uri.contains("vor38"))
                pluginFormat->findAllTypesForFile(types, uri);
    }

    if (types.isEmpty())
        return nullptr;

    juce::String error;
    // Only the first type found is used.
    auto instance = pluginFormat->createInstanceFromDescription(*types[0], sampleRate, blockSize, error);
    EXPECT_TRUE(error.isEmpty()) << error;
    return instance;
}
