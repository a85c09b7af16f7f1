# Read by cpack before it makes a package: a Debian package names its maintainer (the source
# tarball needs none).
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_PACKAGE_CONTACT STREQUAL "")
    message(FATAL_ERROR "The package needs a maintainer: configure the build with "
                        "-D ORVANEL_PACKAGE_MAINTAINER=\"Name <address>\", then run cpack again")
endif()
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_PACKAGING_INSTALL_PREFIX "${CPACK_ORVANEL_INSTALL_PREFIX}")
endif()
