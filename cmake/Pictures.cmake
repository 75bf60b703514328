# The editor's pictures, compiled into the plug-in. JUCE names each array after its file:
# resources/pictures/panelBackground.png becomes VOR38Pictures::panelBackground_png with its length in
# VOR38Pictures::panelBackground_pngSize. tools/artwork renders the files (target vor38_render_pictures).
juce_add_binary_data(VOR38Pictures
    NAMESPACE VOR38Pictures
    HEADER_NAME VOR38Pictures.h
    SOURCES
        ${PROJECT_SOURCE_DIR}/resources/pictures/panelBackground.png
        ${PROJECT_SOURCE_DIR}/resources/pictures/driveKnobStrip.png
        ${PROJECT_SOURCE_DIR}/resources/pictures/toneKnobStrip.png
        ${PROJECT_SOURCE_DIR}/resources/pictures/modelTypeSwitchStrip.png
        ${PROJECT_SOURCE_DIR}/resources/pictures/zModeSwitchStrip.png
        ${PROJECT_SOURCE_DIR}/resources/pictures/powerLampStrip.png
        ${PROJECT_SOURCE_DIR}/resources/pictures/logoGlyph.png)
vor38_embed_again_when_changed(VOR38Pictures ${PROJECT_SOURCE_DIR}/resources/pictures/panelBackground.png
    ${PROJECT_SOURCE_DIR}/resources/pictures/driveKnobStrip.png ${PROJECT_SOURCE_DIR}/resources/pictures/toneKnobStrip.png
    ${PROJECT_SOURCE_DIR}/resources/pictures/modelTypeSwitchStrip.png
    ${PROJECT_SOURCE_DIR}/resources/pictures/zModeSwitchStrip.png ${PROJECT_SOURCE_DIR}/resources/pictures/powerLampStrip.png
    ${PROJECT_SOURCE_DIR}/resources/pictures/logoGlyph.png)
