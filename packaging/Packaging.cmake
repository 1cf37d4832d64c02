# Installs the game where a player's system looks for it and packs that as a .deb (`make package`).
# The destinations are fixed, not GNUInstallDirs: the game finds its content as ../share/deepcave
# (or, laid out as Debian places games, ../share/games/deepcave) from its own folder.

set(DEEPCAVE_APP_ID "studio.deepcave.Deepcave" CACHE STRING "The desktop entry's and AppStream's id")
set(DEEPCAVE_HOMEPAGE "https://deepcave.example" CACHE STRING
    "Where the game is published; AppStream takes the title screenshot from <homepage>/screenshots/title.png")
set(DEEPCAVE_MAINTAINER "Deepcave studio <packages@deepcave.example>" CACHE STRING
    "The package's Maintainer: a name and an address that answers")
# A Debian package puts the game in games/ and its data in share/games/, and takes the font from
# fonts-dejavu-core rather than carrying a copy; an install to a prefix keeps bin/ and its own font.
option(DEEPCAVE_DEBIAN_LAYOUT "Install as the Debian package lays the game out" OFF)
if(DEEPCAVE_DEBIAN_LAYOUT)
    # Relocations read-only before the game's first instruction, as Debian links its packages.
    # (Not _FORTIFY_SOURCE: with it GCC 12 reports false overflows in its own string code.)
    target_link_options(game PRIVATE -Wl,-z,relro -Wl,-z,now)
    set(deepcave_bin games)
    set(deepcave_data share/games/deepcave)
    set(deepcave_font_copy PATTERN fonts EXCLUDE)
else()
    set(deepcave_bin bin)
    set(deepcave_data share/deepcave)
    set(deepcave_font_copy)
endif()

# Tests and the Makefile run build/<preset>/game; players type `deepcave`.
install(PROGRAMS $<TARGET_FILE:game> DESTINATION ${deepcave_bin} RENAME deepcave)
# A renamed program is not a target CMake strips itself; `cmake --install --strip` and the package
# strip it here, as Debian's own tools do (the compiler's notes go too).
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${deepcave_bin}/deepcave\"
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR \"cannot strip ${deepcave_bin}/deepcave\")
    endif()
endif()")
install(DIRECTORY content/ DESTINATION ${deepcave_data} PATTERN "*.md" EXCLUDE ${deepcave_font_copy})
install(FILES packaging/deepcave.desktop DESTINATION share/applications RENAME ${DEEPCAVE_APP_ID}.desktop)
install(DIRECTORY packaging/icons/ DESTINATION share/icons/hicolor)

# The manual page, written by the same code that parses the command line and the input scripts.
# Debian wants it, and the changelog, compressed with gzip -9n (no name, no time: reproducible).
add_executable(man-page tools/manpage/ManPage.cpp)
target_link_libraries(man-page PRIVATE engine)
target_compile_options(man-page PRIVATE ${PROJECT_WARNINGS})
set(deepcave_gzip ${CMAKE_CURRENT_SOURCE_DIR}/packaging/Gzip.cmake)
add_custom_command(OUTPUT deepcave.6 deepcave.6.gz
    COMMAND man-page ${PROJECT_VERSION} deepcave.6
    COMMAND ${CMAKE_COMMAND} -DIN=deepcave.6 -DOUT=deepcave.6.gz -P ${deepcave_gzip}
    DEPENDS man-page ${deepcave_gzip} VERBATIM)
add_custom_command(OUTPUT changelog.gz
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog -DOUT=changelog.gz -P ${deepcave_gzip}
    DEPENDS packaging/changelog ${deepcave_gzip} VERBATIM)
add_custom_target(package-docs ALL DEPENDS deepcave.6.gz changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/deepcave.6.gz DESTINATION share/man/man6)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION share/doc/deepcave)

# The machine-readable copyright file, its licence texts taken from LICENSE and from the font's own
# licence so that each is written once.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE content/fonts/DejaVuSans-LICENSE.txt)
file(READ LICENSE mit_license)
string(FIND "${mit_license}" "Permission is hereby granted" mit_start)
string(FIND "${mit_license}" "\n---" mit_end)
file(READ content/fonts/DejaVuSans-LICENSE.txt font_license)
string(FIND "${font_license}" "License: bitstream-vera\n" font_start)
string(FIND "${font_license}" "\n\nFiles: debian/" font_end)
if(mit_start LESS 0 OR mit_end LESS mit_start OR font_start LESS 0 OR font_end LESS font_start)
    message(FATAL_ERROR "LICENSE or content/fonts/DejaVuSans-LICENSE.txt no longer reads as packaging/Packaging.cmake expects")
endif()
math(EXPR mit_length "${mit_end} - ${mit_start}")
math(EXPR font_length "${font_end} - ${font_start}")
string(SUBSTRING "${mit_license}" ${mit_start} ${mit_length} mit_license)
string(STRIP "${mit_license}" mit_license)
# In the file's format a licence text is indented one space and a blank line is " .".
string(REPLACE "\n\n" "\n.\n" mit_license "${mit_license}")
string(REPLACE "\n" "\n " DEEPCAVE_MIT_LICENSE " ${mit_license}")
string(SUBSTRING "${font_license}" ${font_start} ${font_length} DEEPCAVE_FONT_LICENSE)
configure_file(packaging/copyright.in copyright @ONLY)

# The changelog's newest entry is the version being packed.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS packaging/changelog)
file(STRINGS packaging/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^deepcave \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog must open with an entry for deepcave (${PROJECT_VERSION}), not: ${changelog_top}")
endif()

# The README's opening paragraph describes the game to package managers and software centres.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS README.md)
file(READ README.md readme)
string(REGEX MATCH "\n\n([^\n]+\n)+" readme_intro "${readme}")
string(STRIP "${readme_intro}" readme_intro)
string(REPLACE "\n" " " DEEPCAVE_DESCRIPTION "${readme_intro}")
string(REGEX REPLACE ":.*" "" DEEPCAVE_SUMMARY "${DEEPCAVE_DESCRIPTION}")
if(NOT DEEPCAVE_SUMMARY OR DEEPCAVE_SUMMARY STREQUAL DEEPCAVE_DESCRIPTION)
    message(FATAL_ERROR "README.md must open with a paragraph whose first clause, up to a colon, sums the game up")
endif()
# A summary names what the thing is, without an article ("Small top-down ...", not "A small ...").
string(REGEX REPLACE "^(A|An|The) " "" DEEPCAVE_SUMMARY "${DEEPCAVE_SUMMARY}")
string(SUBSTRING "${DEEPCAVE_SUMMARY}" 0 1 summary_first)
string(SUBSTRING "${DEEPCAVE_SUMMARY}" 1 -1 summary_rest)
string(TOUPPER "${summary_first}" summary_first)
set(DEEPCAVE_SUMMARY "${summary_first}${summary_rest}")
# The long description rewrapped for the package's control file, whose lines stay under 80 columns.
string(REPLACE " " ";" description_words "${DEEPCAVE_DESCRIPTION}")
set(DEEPCAVE_DEB_DESCRIPTION "")
set(description_line "")
foreach(word IN LISTS description_words)
    string(LENGTH "${description_line} ${word}" line_length)
    if(description_line AND line_length GREATER 78)
        string(APPEND DEEPCAVE_DEB_DESCRIPTION "${description_line}\n")
        set(description_line "${word}")
    elseif(description_line)
        string(APPEND description_line " ${word}")
    else()
        set(description_line "${word}")
    endif()
endforeach()
string(APPEND DEEPCAVE_DEB_DESCRIPTION "${description_line}")
set(DEEPCAVE_XML_SUMMARY "${DEEPCAVE_SUMMARY}")
set(DEEPCAVE_XML_DESCRIPTION "${DEEPCAVE_DESCRIPTION}")
foreach(special "&;&amp;" "<;&lt;" ">;&gt;")
    list(GET special 0 from)
    list(GET special 1 to)
    string(REPLACE "${from}" "${to}" DEEPCAVE_XML_SUMMARY "${DEEPCAVE_XML_SUMMARY}")
    string(REPLACE "${from}" "${to}" DEEPCAVE_XML_DESCRIPTION "${DEEPCAVE_XML_DESCRIPTION}")
endforeach()
configure_file(packaging/deepcave.metainfo.xml.in ${DEEPCAVE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${DEEPCAVE_APP_ID}.metainfo.xml DESTINATION share/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME deepcave)
set(CPACK_PACKAGE_VENDOR "Deepcave studio")
set(CPACK_PACKAGE_CONTACT "${DEEPCAVE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DEEPCAVE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${DEEPCAVE_SUMMARY}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${DEEPCAVE_DEB_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${DEEPCAVE_HOMEPAGE}")
set(CPACK_STRIP_FILES ON)  # the executable is stripped by the rule that installs it
# The runtime dependencies are read off the executable, so they are the SDL2 and Box2D packages
# it was linked against, at the versions it needs; the font is the one package it reads a file of.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
include(CPack)
