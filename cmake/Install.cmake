# Install rules and the Debian package. The programs go to a private folder, the data files
# read-only to a shared one, and the one public command, orvanel, plays in each player's own
# folder. "game" never lands in a public bin folder.
#
# The folders are GNUInstallDirs' own, so a packager sets them on the command line: the command
# in CMAKE_INSTALL_BINDIR, the programs in CMAKE_INSTALL_LIBEXECDIR/orvanel, the data files in
# CMAKE_INSTALL_DATADIR/orvanel. The release preset gives Debian's games layout (games,
# lib/games, share/games).
include(GNUInstallDirs)
# The documentation folder is named as the package is, in lower case, unless it is set.
if("$CACHE{CMAKE_INSTALL_DOCDIR}" STREQUAL "")
    set(CMAKE_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/orvanel")
    GNUInstallDirs_get_absolute_install_dir(CMAKE_INSTALL_FULL_DOCDIR CMAKE_INSTALL_DOCDIR DOCDIR)
endif()
set(ORVANEL_COMMAND_DIR "${CMAKE_INSTALL_BINDIR}")
set(ORVANEL_PROGRAM_DIR "${CMAKE_INSTALL_LIBEXECDIR}/orvanel")
set(ORVANEL_DATA_DIR "${CMAKE_INSTALL_DATADIR}/orvanel")
set(ORVANEL_DOC_DIR "${CMAKE_INSTALL_DOCDIR}")

# Where the project lives and where faults are reported, named by whoever builds it; each is left
# out of the manual page, the package and the metainfo while it is empty.
set(ORVANEL_HOMEPAGE "" CACHE STRING "The project's home page (a web address), or empty")
set(ORVANEL_BUG_URL "" CACHE STRING "Where faults are reported (a web address), or empty")
foreach(setting ORVANEL_HOMEPAGE ORVANEL_BUG_URL)
    if(NOT ${setting} STREQUAL "" AND NOT ${setting} MATCHES "^https?://[^ \t\n<>\"']+$")
        message(FATAL_ERROR "${setting} is \"${${setting}}\", not a web address (https://...)")
    endif()
endforeach()
set(maintainer_help "The Maintainer field of the Debian package, as \"Name <address>\"; a release build needs it")
set(ORVANEL_PACKAGE_MAINTAINER "" CACHE STRING "${maintainer_help}")
# Build folders made before the maintainer was a setting hold an address that never was real.
if(ORVANEL_PACKAGE_MAINTAINER STREQUAL "Orvanel developers <maintainers@orvanel.invalid>")
    set(ORVANEL_PACKAGE_MAINTAINER "" CACHE STRING "${maintainer_help}" FORCE)
endif()
if(ORVANEL_PACKAGE_MAINTAINER STREQUAL "" AND CMAKE_BUILD_TYPE STREQUAL "Release")
    message(FATAL_ERROR "A release build needs the package's maintainer: configure with "
                        "-D ORVANEL_PACKAGE_MAINTAINER=\"Name <address>\"")
endif()
if(NOT ORVANEL_PACKAGE_MAINTAINER STREQUAL ""
   AND NOT ORVANEL_PACKAGE_MAINTAINER MATCHES "^[^<>@\n]+ <[^<>@ \n]+@[^<>@ \n]+\\.[^<>@ \n]+>$")
    message(FATAL_ERROR "ORVANEL_PACKAGE_MAINTAINER is \"${ORVANEL_PACKAGE_MAINTAINER}\", "
                        "not \"Name <address>\"")
endif()

# Folders made by the install are readable by every player whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(packaging_source "${CMAKE_SOURCE_DIR}/packaging")
set(packaging_build "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${packaging_build}")

install(TARGETS Orvanel game RUNTIME DESTINATION "${ORVANEL_PROGRAM_DIR}")
# game starts the launcher by its backquote name.
file(CREATE_LINK Orvanel "${packaging_build}/`Orvanel" SYMBOLIC)
install(FILES "${packaging_build}/`Orvanel" DESTINATION "${ORVANEL_PROGRAM_DIR}")

# The shipped dossier, not the play folder's, which holds the high scores of whoever played there.
install(FILES
    "${ORVANEL_PLAY_DIR}/tome"
    "${ORVANEL_PLAY_DIR}/titles"
    "${ORVANEL_PLAY_DIR}/logo.BAS"
    "${CMAKE_BINARY_DIR}/data/title/dossier"
    DESTINATION "${ORVANEL_DATA_DIR}")

# The command names the folders of the prefix it is installed under, which is known only then.
configure_file("${CMAKE_CURRENT_LIST_DIR}/OrvanelCommand.cmake.in" "${packaging_build}/OrvanelCommand.cmake" @ONLY)
install(DIRECTORY DESTINATION "${ORVANEL_COMMAND_DIR}")
install(SCRIPT "${packaging_build}/OrvanelCommand.cmake")

# The manual page names the folders as configured, and the home page and the address for faults
# where they are set.
function(installed_path folder result)
    GNUInstallDirs_get_absolute_install_dir(full folder DATADIR)
    set(${result} "${full}" PARENT_SCOPE)
endfunction()
installed_path("${ORVANEL_COMMAND_DIR}/orvanel" ORVANEL_COMMAND_PATH)
installed_path("${ORVANEL_PROGRAM_DIR}" ORVANEL_PROGRAM_FOLDER)
installed_path("${ORVANEL_DATA_DIR}" ORVANEL_DATA_FOLDER)
installed_path("${ORVANEL_DOC_DIR}" ORVANEL_DOC_FOLDER)
string(REPLACE "-" "\\-" manual_homepage "${ORVANEL_HOMEPAGE}")
string(REPLACE "-" "\\-" manual_bug_url "${ORVANEL_BUG_URL}")
set(ORVANEL_MANUAL_HOMEPAGE "")
if(NOT ORVANEL_HOMEPAGE STREQUAL "")
    set(ORVANEL_MANUAL_HOMEPAGE "\nIts home page is\n.IR ${manual_homepage} .")
endif()
if(ORVANEL_BUG_URL STREQUAL "")
    set(ORVANEL_MANUAL_BUGS "Please report faults to whoever gave you this copy of the game.")
else()
    set(ORVANEL_MANUAL_BUGS "Please report faults at\n.IR ${manual_bug_url} .")
endif()
configure_file("${packaging_source}/orvanel.6.in" "${packaging_build}/orvanel.6" @ONLY)
add_custom_command(
    OUTPUT "${packaging_build}/orvanel.6.gz"
    COMMAND gzip -9 --no-name --stdout "${packaging_build}/orvanel.6" > "${packaging_build}/orvanel.6.gz"
    DEPENDS "${packaging_build}/orvanel.6"
    COMMENT "Compressing the manual page"
    VERBATIM)
add_custom_target(orvanel_manual ALL DEPENDS "${packaging_build}/orvanel.6.gz")
install(FILES "${packaging_build}/orvanel.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${packaging_source}/orvanel.desktop" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications")

# The icon: drawn as SVG, and made 48 pixels square for the desktops that want a picture.
find_program(ORVANEL_RSVG_CONVERT rsvg-convert)
set(icon_picture "${packaging_build}/orvanel.png")
if(ORVANEL_RSVG_CONVERT)
    set(make_picture "${ORVANEL_RSVG_CONVERT}")
else()
    set(make_picture "${CMAKE_COMMAND}" -E echo
        "The pictures need rsvg-convert (librsvg2-bin): install it, then configure again"
        COMMAND "${CMAKE_COMMAND}" -E false)
endif()
add_custom_command(
    OUTPUT "${icon_picture}"
    COMMAND ${make_picture} --width 48 --height 48 --output "${icon_picture}" "${packaging_source}/orvanel.svg"
    DEPENDS "${packaging_source}/orvanel.svg"
    COMMENT "Drawing the 48 x 48 icon"
    VERBATIM)
add_custom_target(orvanel_icon ALL DEPENDS "${icon_picture}")
install(FILES "${packaging_source}/orvanel.svg" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps")
install(FILES "${icon_picture}" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/48x48/apps")

# The game as software centres show it, under the component name it keeps for good. Its
# screenshot is the title screen, drawn from the capture in docs/title.md, which the home page
# holds as title-screen.png; without a home page the metainfo names no web address at all.
set(ORVANEL_APPSTREAM_ID "org.orvanel.orvanel")
file(STRINGS "${CMAKE_SOURCE_DIR}/NEWS" newest_release LIMIT_COUNT 1
     REGEX "^Orvanel ${PROJECT_VERSION} \\([0-9-]+\\)$")
if(NOT newest_release MATCHES "\\(([0-9-]+)\\)$")
    message(FATAL_ERROR "NEWS names no release ${PROJECT_VERSION}")
endif()
set(ORVANEL_RELEASE_DATE "${CMAKE_MATCH_1}")
set(ORVANEL_METAINFO_WEB "")
if(NOT ORVANEL_HOMEPAGE STREQUAL "")
    string(REGEX REPLACE "/$" "" homepage_folder "${ORVANEL_HOMEPAGE}")
    string(APPEND ORVANEL_METAINFO_WEB "
  <url type=\"homepage\">${ORVANEL_HOMEPAGE}</url>
  <screenshots>
    <screenshot type=\"default\">
      <caption>The title screen</caption>
      <image>${homepage_folder}/title-screen.png</image>
    </screenshot>
  </screenshots>")
endif()
if(NOT ORVANEL_BUG_URL STREQUAL "")
    string(APPEND ORVANEL_METAINFO_WEB "\n  <url type=\"bugtracker\">${ORVANEL_BUG_URL}</url>")
endif()
set(metainfo "${packaging_build}/${ORVANEL_APPSTREAM_ID}.metainfo.xml")
configure_file("${packaging_source}/orvanel.metainfo.xml.in" "${metainfo}" @ONLY)
install(FILES "${metainfo}" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo")

set(screenshot "${packaging_build}/title-screen.png")
add_custom_command(
    OUTPUT "${screenshot}"
    COMMAND "${CMAKE_COMMAND}" -D "capture=${CMAKE_SOURCE_DIR}/docs/title.md"
            -D "output=${packaging_build}/title-screen.svg" -P "${CMAKE_CURRENT_LIST_DIR}/TitleScreenshot.cmake"
    COMMAND ${make_picture} --output "${screenshot}" "${packaging_build}/title-screen.svg"
    DEPENDS "${CMAKE_SOURCE_DIR}/docs/title.md" "${CMAKE_CURRENT_LIST_DIR}/TitleScreenshot.cmake"
    COMMENT "Drawing the screenshot of the title screen"
    VERBATIM)
add_custom_target(orvanel_screenshot ALL DEPENDS "${screenshot}")

# The licence in the machine-readable Debian form, the history of the releases, and how to play.
add_custom_command(
    OUTPUT "${packaging_build}/copyright"
    COMMAND "${CMAKE_COMMAND}" -D "licence=${CMAKE_SOURCE_DIR}/LICENSE"
            -D "output=${packaging_build}/copyright" -P "${CMAKE_CURRENT_LIST_DIR}/DebianCopyright.cmake"
    DEPENDS "${CMAKE_SOURCE_DIR}/LICENSE" "${CMAKE_CURRENT_LIST_DIR}/DebianCopyright.cmake"
    COMMENT "Writing the package's copyright file"
    VERBATIM)
add_custom_command(
    OUTPUT "${packaging_build}/changelog.gz"
    COMMAND "${CMAKE_COMMAND}" -D "news=${CMAKE_SOURCE_DIR}/NEWS" -D "version=${PROJECT_VERSION}"
            -D "maintainer=${ORVANEL_PACKAGE_MAINTAINER}" -D "output=${packaging_build}/changelog"
            -P "${CMAKE_CURRENT_LIST_DIR}/DebianChangelog.cmake"
    COMMAND gzip -9 --no-name --force "${packaging_build}/changelog"
    DEPENDS "${CMAKE_SOURCE_DIR}/NEWS" "${CMAKE_CURRENT_LIST_DIR}/DebianChangelog.cmake"
    COMMENT "Writing the release history in the Debian form"
    VERBATIM)
add_custom_target(orvanel_package_documents ALL
    DEPENDS "${packaging_build}/copyright" "${packaging_build}/changelog.gz")
install(FILES "${packaging_build}/copyright" "${packaging_build}/changelog.gz" "${packaging_source}/README"
        DESTINATION "${ORVANEL_DOC_DIR}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvanel)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode maze game for one to eight players")
set(CPACK_PACKAGE_CONTACT "${ORVANEL_PACKAGE_MAINTAINER}")
# The package is made only with a maintainer; cpack reads this check when it starts.
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/PackageMaintainerCheck.cmake")
set(CPACK_STRIP_FILES ON)
# The package installs where the build was configured to, which its manual page names (set for
# the Debian package alone when cpack starts).
set(CPACK_ORVANEL_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
if(NOT ORVANEL_HOMEPAGE STREQUAL "")
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ORVANEL_HOMEPAGE}")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The speaker loads the sound library while the program runs, where the scan of the programs'
# shared libraries cannot see it.
if(ALSA_FOUND)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libasound2")
endif()
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Each player steers a marker through a maze that fills the whole 80 x 25
screen of a terminal. The marker moves by itself at the player's speed,
bounces off walls and may fall into pits, some of them hidden. There are
101 mazes in ten levels and a final maze of its own; the best scores of
each level are kept with the players' initials. Play with the orvanel
command.")

# The source tarball, orvanel-VERSION.tar.xz, made by the dist target: the source tree without
# the build folders, the version control's files and what editors and web tests leave there.
string(REGEX REPLACE "([][+.*?()^$|\\\\])" "\\\\\\1" source_pattern "${CMAKE_SOURCE_DIR}")
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME "orvanel-${PROJECT_VERSION}")
set(CPACK_SOURCE_IGNORE_FILES
    "^${source_pattern}/build/"
    "^${source_pattern}/\\.cache/"
    "/\\.git/"
    "/\\.git$"
    "/node_modules/"
    "~$"
    "/\\.[^/]*\\.swp$"
    "/compile_commands\\.json$")
# The settings are written into CPack's configuration files as they are, so the patterns'
# backslashes reach CPack whole (and no cpack run warns of invalid escapes).
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
add_custom_target(dist
    COMMAND "${CMAKE_CPACK_COMMAND}" --config "${CMAKE_BINARY_DIR}/CPackSourceConfig.cmake"
            -B "${CMAKE_BINARY_DIR}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${CMAKE_BINARY_DIR}/_CPack_Packages"
    COMMENT "Making orvanel-${PROJECT_VERSION}.tar.xz"
    VERBATIM)
