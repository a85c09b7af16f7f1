# Writes the package's changelog, the release history of NEWS in the Debian form: each release
# "Orvanel VERSION (YYYY-MM-DD)" with its items, signed by the package's maintainer.
# The newest release must be the version being built.
#   cmake -D news=NEWS -D version=1.0.0 -D maintainer="Name <address>" -D output=changelog
#         -P DebianChangelog.cmake
file(STRINGS "${news}" lines)

# The release date in the form the Debian changelog asks, at noon UTC.
function(release_date year month day result)
    # Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
        math(EXPR month "${month} + 9")
    else()
        math(EXPR month "${month} - 3")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR seconds "(${era} * 146097 + ${day_of_era} - 719468) * 86400 + 43200")
    set(ENV{SOURCE_DATE_EPOCH} "${seconds}")
    string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
    set(${result} "${date}" PARENT_SCOPE)
endfunction()

set(changelog "")
set(trailer "")
foreach(line IN LISTS lines)
    if(line MATCHES "^Orvanel ([0-9.]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
        set(release "${CMAKE_MATCH_1}")
        # Leading zeros would be read as octal.
        math(EXPR month "${CMAKE_MATCH_3} + 0")
        math(EXPR day "${CMAKE_MATCH_4} + 0")
        release_date("${CMAKE_MATCH_2}" "${month}" "${day}" date)
        if(NOT trailer STREQUAL "")
            string(APPEND changelog "${trailer}\n")
        elseif(NOT release STREQUAL version)
            message(FATAL_ERROR "${news} begins with release ${release}, not with ${version}, the version built")
        endif()
        string(APPEND changelog "orvanel (${release}) unstable; urgency=medium\n\n")
        set(trailer "\n -- ${maintainer}  ${date}\n")
    elseif(trailer STREQUAL "" AND NOT line STREQUAL "")
        message(FATAL_ERROR "${news} does not begin with a release line \"Orvanel VERSION (YYYY-MM-DD)\"")
    elseif(NOT line STREQUAL "")
        string(APPEND changelog "${line}\n")
    endif()
endforeach()
if(trailer STREQUAL "")
    message(FATAL_ERROR "${news} names no release")
endif()
file(WRITE "${output}" "${changelog}${trailer}")
