#!/usr/bin/env bash
# The manual page renders with no warning from man or groff, and shows every section.
#   manual_page_test.sh PAGE
set -uo pipefail

page=$1
command -v man >/dev/null || { echo "SKIP: man is missing"; exit 77; }
render() { LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$page"; }

warnings=$(render 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    echo "FAIL: warnings:"
    echo "$warnings"
    exit 1
fi
text=$(render 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "HOW TO PLAY" KEYS "LEAVING AT ONCE" \
    "HOW THE PROGRAMS HAND OVER" FILES ENVIRONMENT "EXIT STATUS" AUTHORS BUGS; do
    grep -qx "$section" <<<"$text" || { echo "FAIL: no section $section"; exit 1; }
done
# No folder is left unfilled, and the page says where the goal is and how to leave at once.
! grep -q '@' <<<"$text" || { echo "FAIL: a setting was not filled in: $(grep '@' <<<"$text")"; exit 1; }
for said in "goal is the way out at the bottom right" 'Ctrl+\ leaves the game at any moment'; do
    grep -qF "$said" <<<"$(tr -s ' \n' ' ' <<<"$text")" || { echo "FAIL: the page does not say [$said]"; exit 1; }
done
echo "the manual page renders cleanly"
