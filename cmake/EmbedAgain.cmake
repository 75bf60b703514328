# vor38_embed_again_when_changed(TARGET FILE...): JUCE's juce_add_binary_data regenerates its sources
# when its list of files changes, not when a file's contents do, so a retrained model or a redrawn
# picture would stay stale in an existing build. This adds the files themselves to JUCE's rule
# (which juce_add_binary_data created in the calling directory, first output BinaryData1.cpp).
function(vor38_embed_again_when_changed target)
    add_custom_command(
        OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${target}/JuceLibraryCode/BinaryData1.cpp"
        APPEND
        DEPENDS ${ARGN})
endfunction()
