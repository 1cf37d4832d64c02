# Installs the game where a player's system looks for it and packs that as a .deb (`make package`).
# The destinations are fixed, not GNUInstallDirs: the game finds its content as ../share/deepcave
# from its own folder.

set(DEEPCAVE_APP_ID "studio.deepcave.Deepcave" CACHE STRING "The desktop entry's and AppStream's id")
set(DEEPCAVE_HOMEPAGE "https://deepcave.example" CACHE STRING
    "Where the game is published; AppStream takes the title screenshot from <homepage>/screenshots/title.png")

# Tests and the Makefile run build/<preset>/game; players type `deepcave`.
install(PROGRAMS $<TARGET_FILE:game> DESTINATION bin RENAME deepcave)
install(DIRECTORY content/ DESTINATION share/deepcave PATTERN "*.md" EXCLUDE)
install(FILES content/fonts/DejaVuSans-LICENSE.txt DESTINATION share/doc/deepcave)
install(FILES packaging/deepcave.desktop DESTINATION share/applications RENAME ${DEEPCAVE_APP_ID}.desktop)
install(DIRECTORY packaging/icons/ DESTINATION share/icons/hicolor)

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
set(CPACK_PACKAGE_CONTACT "Deepcave studio")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${DEEPCAVE_SUMMARY}")
set(CPACK_PACKAGE_DESCRIPTION "${readme_intro}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The runtime dependencies are read off the executable, so they are the SDL2 and Box2D packages
# it was linked against, at the versions it needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
