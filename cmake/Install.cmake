# Install rules and the Debian package. The programs go to a private folder, the data files
# read-only to a shared one, and the one public command, orvanel, plays in each player's own
# folder. "game" never lands in a public bin folder.

set(ORVANEL_COMMAND_DIR "games")
set(ORVANEL_PROGRAM_DIR "lib/games/orvanel")
set(ORVANEL_DATA_DIR "share/games/orvanel")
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

add_custom_command(
    OUTPUT "${packaging_build}/orvanel.6.gz"
    COMMAND gzip -9 --no-name --stdout "${packaging_source}/orvanel.6" > "${packaging_build}/orvanel.6.gz"
    DEPENDS "${packaging_source}/orvanel.6"
    COMMENT "Compressing the manual page"
    VERBATIM)
add_custom_target(orvanel_manual ALL DEPENDS "${packaging_build}/orvanel.6.gz")
install(FILES "${packaging_build}/orvanel.6.gz" DESTINATION share/man/man6)
install(FILES "${packaging_source}/orvanel.desktop" DESTINATION share/applications)

# The icon: drawn as SVG, and made 48 pixels square for the desktops that want a picture.
find_program(ORVANEL_RSVG_CONVERT rsvg-convert)
set(icon_picture "${packaging_build}/orvanel.png")
if(ORVANEL_RSVG_CONVERT)
    set(make_icon "${ORVANEL_RSVG_CONVERT}" --width 48 --height 48
                  --output "${icon_picture}" "${packaging_source}/orvanel.svg")
else()
    set(make_icon "${CMAKE_COMMAND}" -E echo
        "The 48 x 48 icon needs rsvg-convert (librsvg2-bin): install it, then configure again"
        COMMAND "${CMAKE_COMMAND}" -E false)
endif()
add_custom_command(
    OUTPUT "${icon_picture}"
    COMMAND ${make_icon}
    DEPENDS "${packaging_source}/orvanel.svg"
    COMMENT "Drawing the 48 x 48 icon"
    VERBATIM)
add_custom_target(orvanel_icon ALL DEPENDS "${icon_picture}")
install(FILES "${packaging_source}/orvanel.svg" DESTINATION share/icons/hicolor/scalable/apps)
install(FILES "${icon_picture}" DESTINATION share/icons/hicolor/48x48/apps)

# The licence in the machine-readable Debian form, and the history of the releases.
set(ORVANEL_DOC_DIR "share/doc/orvanel")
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
install(FILES "${packaging_build}/copyright" "${packaging_build}/changelog.gz" DESTINATION "${ORVANEL_DOC_DIR}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvanel)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode maze game for one to eight players")
set(CPACK_PACKAGE_CONTACT "${ORVANEL_PACKAGE_MAINTAINER}")
# The package is made only with a maintainer; cpack reads this check when it starts.
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/PackageMaintainerCheck.cmake")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Each player steers a marker through a maze that fills the whole 80 x 25
screen of a terminal. The marker moves by itself at the player's speed,
bounces off walls and may fall into pits, some of them hidden. There are
101 mazes in ten levels and a final maze of its own; the best scores of
each level are kept with the players' initials. Play with the orvanel
command.")
include(CPack)
