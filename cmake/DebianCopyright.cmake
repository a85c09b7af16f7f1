# Writes the package's copyright file, in the machine-readable Debian format, from the licence.
#   cmake -D licence=LICENSE -D output=copyright -P DebianCopyright.cmake
file(READ "${licence}" text)
# The terms are everything after the copyright line; Debian calls the MIT licence Expat.
if(NOT text MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+)")
    message(FATAL_ERROR "${licence} has no copyright line followed by the licence's terms")
endif()
set(holder "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" terms)
# A field's continuation lines begin with a blank, and an empty one is a lone full stop.
string(REPLACE "\n" "\n " terms " ${terms}")
string(REPLACE "\n \n" "\n .\n" terms "${terms}")
file(WRITE "${output}" "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Orvanel

Files: *
Copyright: ${holder}
License: Expat
${terms}
")
