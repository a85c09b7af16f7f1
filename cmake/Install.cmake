# Install rules and the Debian package. The programs go to a private folder, the data files
# read-only to a shared one, and the one public command, orvanel, plays in each player's own
# folder. "game" never lands in a public bin folder.

set(ORVANEL_COMMAND_DIR "games")
set(ORVANEL_PROGRAM_DIR "lib/games/orvanel")
set(ORVANEL_DATA_DIR "share/games/orvanel")
set(ORVANEL_PACKAGE_MAINTAINER "Orvanel developers <maintainers@orvanel.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")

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

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvanel)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${ORVANEL_PACKAGE_MAINTAINER}")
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
