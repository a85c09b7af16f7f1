# Writes the screenshot of the title screen as SVG, from the text capture in docs/title.md:
# the capture's 25 lines in light grey on black, a line 20 pixels high.
#   cmake -D capture=docs/title.md -D output=title-screen.svg -P TitleScreenshot.cmake
cmake_policy(SET CMP0007 NEW)
file(READ "${capture}" text)
# One list entry a line, blank lines too.
string(REPLACE ";" "\\;" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(in_screen OFF)
set(in_block OFF)
set(rows "")
set(baseline 15)
foreach(line IN LISTS lines)
    if(line STREQUAL "## Title screen")
        set(in_screen ON)
    elseif(in_screen AND line STREQUAL "```")
        if(in_block)
            break()
        endif()
        set(in_block ON)
    elseif(in_block)
        string(REPLACE "&" "&amp;" line "${line}")
        string(REPLACE "<" "&lt;" line "${line}")
        string(REPLACE ">" "&gt;" line "${line}")
        string(APPEND rows "<text x=\"5\" y=\"${baseline}\">${line}</text>\n")
        math(EXPR baseline "${baseline} + 20")
    endif()
endforeach()
if(rows STREQUAL "")
    message(FATAL_ERROR "${capture} holds no capture of the title screen")
endif()
file(WRITE "${output}" "<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"780\" height=\"500\" viewBox=\"0 0 780 500\">
<rect width=\"780\" height=\"500\" fill=\"#000000\"/>
<g font-family=\"DejaVu Sans Mono, monospace\" font-size=\"16\" fill=\"#c8c8c8\" xml:space=\"preserve\">
${rows}</g>
</svg>
")
