# Writes the site's service worker: the version of the build, a hash of the site's files
# (their names and contents, in name order, so that the same files always give the same
# version), and the list of the files it keeps.
#   cmake -DSITE_DIR=... -DSITE_FILES=a|b|... -DTEMPLATE=... -DOUTPUT=... -P SiteVersion.cmake
foreach(variable SITE_DIR SITE_FILES TEMPLATE OUTPUT)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "SiteVersion.cmake needs ${variable}")
    endif()
endforeach()

string(REPLACE "|" ";" files "${SITE_FILES}")
list(SORT files)
set(digests "")
set(quoted "")
foreach(name ${files})
    file(SHA256 "${SITE_DIR}/${name}" digest)
    string(APPEND digests "${name} ${digest}\n")
    list(APPEND quoted "\"${name}\"")
endforeach()
string(SHA256 whole "${digests}")
string(SUBSTRING "${whole}" 0 16 ORVANEL_SITE_VERSION)
list(JOIN quoted ", " ORVANEL_SITE_FILES)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
