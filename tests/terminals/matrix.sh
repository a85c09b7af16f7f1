#!/usr/bin/env bash
# matrix.sh PLAYFOLDER SHIPPEDDOSSIER: the journey of journey.py in every terminal emulator that
# is installed, with the TERM each sets and, in xterm, gnome-terminal and konsole, with
# TERM=xterm and TERM=xterm-16color too; then the table: TERM, colour mode, whether the grow
# request was obeyed at 80 x 24, the wall/corridor contrast, the keypad with Num Lock on (digits
# typed in the questions, the marker steered) and off (steered), and the colours after the end.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
play=$1
shipped=$2
mazes="$here/../../data/mazes"
runs=(
    "xterm" "xterm xterm" "xterm xterm-16color" "rxvt-unicode" "st" "kitty" "mlterm"
    "lxterminal" "xfce4-terminal" "gnome-terminal" "gnome-terminal xterm"
    "gnome-terminal xterm-16color" "konsole" "konsole xterm" "konsole xterm-16color"
)

printf '%-15s %-22s %-16s %-5s %-9s %-12s %-12s %s\n' emulator TERM colours grew contrast \
    "Num Lock on" "Num Lock off" "after exit"
for run in "${runs[@]}"; do
    read -r emulator term <<<"$run"
    options=()
    [ -n "${term:-}" ] && options=(--term "$term")
    grow=$(python3 "$here/journey.py" "$emulator" "$play" "$shipped" "$mazes" --grow "${options[@]}")
    if [ $? -eq 77 ]; then
        continue  # not installed
    fi
    journey=$(python3 "$here/journey.py" "$emulator" "$play" "$shipped" "$mazes" --keypad both \
        "${options[@]}")
    python3 - "$grow" "$journey" <<'PYTHON'
import json, sys
grow, journey = (json.loads(text) for text in sys.argv[1:3])
def steered(mode):
    proven = journey.get("steer_" + mode, "")
    return "steers" if proven == "2468" else ("only " + proven if proven else "no")
on = ("types, " if journey.get("typed") else "no digits, ") + steered("on")
after = journey.get("colours_after", "-")
if journey.get("stty_kept") is False:
    after += ", stty changed"
mode = journey.get("shown", "?")
if journey.get("colours") != mode:
    mode += f" ({journey.get('colours', '?')} in TERM)"
print(f"{journey['emulator']:<15} {journey.get('term', '?'):<22} {mode:<16} "
      f"{'yes' if grow.get('grew') else 'no':<5} {journey.get('contrast', '-'):<9} {on:<12} "
      f"{steered('off'):<12} {after}")
for problem in journey.get("problems", []):
    print(f"{'':<15} ! {problem}")
PYTHON
done
