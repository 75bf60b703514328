# Install rules and the Debian package.
#
#   cmake --install build --prefix /usr                       the folders every host scans
#   cmake --install build --prefix "$HOME" --component user   the plug-ins and the app for one user
#   cmake --build build --target vor38_deb                    build/vor38_<version>_<arch>.deb
#
# Components: vst3, lv2, standalone (with its menu entry, icons and manual page), render (with its
# manual page), doc and license. Two more are installed only when named: user (the per-user layout:
# ~/.vst3, ~/.lv2, ~/.local/bin) and debian (the package's copyright and changelog).

include(GNUInstallDirs)

set(VOR38_INSTALL_VST3_DIR "lib/vst3" CACHE STRING "Where the VST3 bundle goes, relative to the prefix")
set(VOR38_INSTALL_LV2_DIR "lib/lv2" CACHE STRING "Where the LV2 bundle goes, relative to the prefix")
set(VOR38_INSTALL_DOC_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/vor38")

# Folders the rules create are 0755 whatever the umask: a package must not ship group-writable ones.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

get_target_property(VOR38_PRODUCT_NAME VOR38 JUCE_PRODUCT_NAME)

# The binaries inside the bundles go through install(TARGETS), so that `cmake --install --strip` and
# the package strip them. JUCE 7.0.5's Linux VST3 bundle holds nothing but its binary.
function(vor38_install_vst3 destination)
    install(TARGETS VOR38_VST3
        LIBRARY DESTINATION "${destination}/${VOR38_PRODUCT_NAME}.vst3/Contents/${JUCE_TARGET_ARCHITECTURE}-linux"
        ${ARGN})
endfunction()

# The LV2 bundle: the binary and the .ttl descriptions JUCE's helper writes beside it after the build.
function(vor38_install_lv2 destination)
    get_target_property(bundle VOR38_LV2 JUCE_PLUGIN_ARTEFACT_FILE)
    install(TARGETS VOR38_LV2 LIBRARY DESTINATION "${destination}/${VOR38_PRODUCT_NAME}.lv2" ${ARGN})
    install(DIRECTORY "${bundle}/" DESTINATION "${destination}/${VOR38_PRODUCT_NAME}.lv2" ${ARGN}
        FILES_MATCHING PATTERN "*.ttl")
endfunction()

vor38_install_vst3("${VOR38_INSTALL_VST3_DIR}" COMPONENT vst3)
vor38_install_lv2("${VOR38_INSTALL_LV2_DIR}" COMPONENT lv2)
install(TARGETS VOR38_Standalone RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT standalone)
install(TARGETS vor38-render RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT render)

# Per user, with the prefix set to the home folder: where hosts look for a user's own plug-ins.
vor38_install_vst3(.vst3 COMPONENT user EXCLUDE_FROM_ALL)
vor38_install_lv2(.lv2 COMPONENT user EXCLUDE_FROM_ALL)
install(TARGETS VOR38_Standalone RUNTIME DESTINATION .local/bin COMPONENT user EXCLUDE_FROM_ALL)

# Files made at build time: the icons, the manual pages and the package's changelog.
find_program(VOR38_CONVERT convert REQUIRED)
find_program(VOR38_HELP2MAN help2man REQUIRED)
find_program(VOR38_GZIP gzip REQUIRED)
set(generated "${PROJECT_BINARY_DIR}/packaging")
set(generated_files)

# The app icon: the logo glyph in white on a rounded square of the panel's teal, at the sizes of the
# hicolor theme. Below 48 px the glyph's 4 px strokes would thin to a faint sub-pixel line, so they
# are first thickened by a dilation of the given radius (in glyph pixels).
set(logo "${PROJECT_SOURCE_DIR}/resources/pictures/logoGlyph.png")
foreach(entry IN ITEMS 16:3 22:1.5 24:1 32:1 48:0 64:0 128:0 256:0)
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 size)
    list(GET entry 1 dilation)
    math(EXPR last "${size} - 1")
    math(EXPR glyph "${size} * 13 / 16")
    math(EXPR corner "${size} * 3 / 16")
    set(thicken)
    if(NOT dilation STREQUAL "0")
        set(thicken -channel A -morphology Dilate Disk:${dilation} +channel)
    endif()
    set(icon "${generated}/icons/${size}x${size}/vor38.png")
    add_custom_command(OUTPUT "${icon}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${generated}/icons/${size}x${size}"
        COMMAND "${VOR38_CONVERT}" -size ${size}x${size} xc:none
            -fill "#2d7678" -draw "roundrectangle 0,0 ${last},${last} ${corner},${corner}"
            "(" "${logo}" -fill white -colorize 100 ${thicken} -filter Lanczos -resize ${glyph}x${glyph} ")"
            -gravity center -composite -strip "png32:${icon}"
        DEPENDS "${logo}"
        COMMENT "Drawing the ${size} px icon"
        VERBATIM)
    install(FILES "${icon}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
        COMPONENT standalone)
    list(APPEND generated_files "${icon}")
endforeach()

# vor38-render's manual page, from its --help. The renderer creates the preset library in HOME on
# start, so it runs with a HOME of its own inside the build folder.
add_custom_command(OUTPUT "${generated}/vor38-render.1.gz"
    COMMAND "${CMAKE_COMMAND}" -E env "HOME=${generated}/home"
        "${VOR38_HELP2MAN}" --no-info --section=1 "--version-string=${PROJECT_VERSION}"
        "--include=${PROJECT_SOURCE_DIR}/packaging/vor38-render.h2m"
        "--output=${generated}/vor38-render.1" "$<TARGET_FILE:vor38-render>"
    COMMAND "${VOR38_GZIP}" -9nf "${generated}/vor38-render.1"
    DEPENDS vor38-render "${PROJECT_SOURCE_DIR}/packaging/vor38-render.h2m"
    COMMENT "Writing the manual page of vor38-render"
    VERBATIM)
add_custom_command(OUTPUT "${generated}/VOR38.1.gz"
    COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/packaging/VOR38.1" "${generated}/VOR38.1"
    COMMAND "${VOR38_GZIP}" -9nf "${generated}/VOR38.1"
    DEPENDS "${PROJECT_SOURCE_DIR}/packaging/VOR38.1"
    VERBATIM)
list(APPEND generated_files "${generated}/vor38-render.1.gz" "${generated}/VOR38.1.gz")
install(FILES "${generated}/VOR38.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT standalone)
install(FILES "${generated}/vor38-render.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT render)

# The changelog a Debian package carries, dated now (or at SOURCE_DATE_EPOCH, for reproducible builds).
set(VOR38_MAINTAINER "Quarvel Audio <support@quarvel.audio>")
string(TIMESTAMP VOR38_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file("${PROJECT_SOURCE_DIR}/packaging/changelog.in" "${generated}/changelog" @ONLY)
add_custom_command(OUTPUT "${generated}/changelog.gz"
    COMMAND "${VOR38_GZIP}" -9nkf "${generated}/changelog"
    DEPENDS "${generated}/changelog"
    VERBATIM)
list(APPEND generated_files "${generated}/changelog.gz")

add_custom_target(vor38_install_data ALL DEPENDS ${generated_files})

install(FILES "${PROJECT_SOURCE_DIR}/packaging/vor38.desktop"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT standalone)
install(FILES "${PROJECT_SOURCE_DIR}/README.md" DESTINATION "${VOR38_INSTALL_DOC_DIR}" COMPONENT doc)
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${VOR38_INSTALL_DOC_DIR}" COMPONENT license)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright" "${generated}/changelog.gz"
    DESTINATION "${VOR38_INSTALL_DOC_DIR}" COMPONENT debian EXCLUDE_FROM_ALL)

# The Debian package: every component but the per-user one and the licence text, which a Debian
# package leaves to /usr/share/common-licenses/GPL-3 (the copyright file points there).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vor38)
set(CPACK_PACKAGE_VENDOR "Quarvel Audio")
set(CPACK_PACKAGE_CONTACT "${VOR38_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${VOR38_COMPANY_WEBSITE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "neural drive (saturation) effect as VST3 and LV2 plug-ins and an app")
set(CPACK_PACKAGE_DESCRIPTION_FILE "${PROJECT_SOURCE_DIR}/packaging/description.txt")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL vst3 lv2 standalone render doc debian)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# JUCE opens the X libraries with dlopen (juce_linux_X11_Symbols.h), so dpkg-shlibdeps cannot see
# them; every editor window needs them. The same goes for JACK, which only the standalone app uses.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6, libxcursor1, libxinerama1, libxrender1, libxrandr2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libjack-jackd2-0 | libjack0")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

add_custom_target(vor38_deb
    COMMAND "${CMAKE_CPACK_COMMAND}" --config "${PROJECT_BINARY_DIR}/CPackConfig.cmake"
    WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
    COMMENT "Building the Debian package"
    USES_TERMINAL
    VERBATIM)
add_dependencies(vor38_deb VOR38_VST3 VOR38_LV2 VOR38_Standalone vor38-render vor38_install_data)
