#!/usr/bin/env bash
# Fails when code outside console/terminal/ includes curses, ALSA or an operating-system header,
# or code outside console/web/ includes an Emscripten header.
set -euo pipefail
root="$1"
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](n?curses|ncursesw/|term\.h|alsa/|unistd\.h|fcntl\.h|sys/|termios\.h|signal\.h|poll\.h|pty\.h|dirent\.h|dlfcn\.h|pthread\.h|langinfo\.h|utmp\.h|spawn\.h|sched\.h|netinet/|arpa/|linux/|asm/)'
found=$(grep -rnE "$pattern" "$root/console" "$root/common" "$root/game" "$root/launcher" \
    --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
    | grep -v "^$root/console/terminal/" || true)
if [ -n "$found" ]; then
    echo "platform headers outside console/terminal/:"
    echo "$found"
    exit 1
fi
# Only the web machine may use Emscripten's headers, and it uses no others of a platform.
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](emscripten|emscripten/)' \
    "$root/console" "$root/common" "$root/game" "$root/launcher" "$root/tools" \
    --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
    | grep -v "^$root/console/web/" || true)
if [ -n "$found" ]; then
    echo "Emscripten headers outside console/web/:"
    echo "$found"
    exit 1
fi
echo "no platform headers outside console/terminal/, no Emscripten headers outside console/web/"
