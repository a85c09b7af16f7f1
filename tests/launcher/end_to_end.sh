#!/usr/bin/env bash
# end_to_end.sh PLAYFOLDER SHIPPEDDOSSIER: plays both real programs in a terminal run by tmux, in a
# scratch folder holding copies of the data files: the fresh start, the game, back to the launcher
# to change options and maze, the game again, and "Good-Bye"; checking screens and the dossier.
set -euo pipefail

play=$(cd "$1" && pwd)
shipped=$2
work=$(mktemp -d)
export TMUX_TMPDIR="$work"  # a tmux server of its own, apart from any the user runs
session=orvanel
cleanup() {
    tmux kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

for file in tome titles logo.BAS game Orvanel; do
    if [ ! -e "$play/$file" ]; then
        echo "skipped: the play folder has no $file yet"
        exit 77
    fi
done
cp "$play/tome" "$play/titles" "$play/logo.BAS" "$work/"
cp "$shipped" "$work/dossier"
mkdir "$work/home"

screen() { tmux capture-pane -p -t "$session"; }

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen ---" >&2
    screen >&2 || true
    exit 1
}

# Waits until the text is on screen.
wait_for() {
    local text=$1
    for _ in $(seq 600); do
        if screen | grep -qF -- "$text"; then
            return 0
        fi
        sleep 0.1
    done
    fail "waited in vain for: $text"
}

press() { tmux send-keys -t "$session" "$@"; }

# Answers a question: waits for its text, then types the answer.
answer() {
    wait_for "$1"
    shift
    press "$@"
}

dossier_first_line() { head -n 1 "$work/dossier" | tr -d '\r'; }

expect_dossier() {
    local line
    line=$(dossier_first_line)
    [ "$line" = "$1" ] || fail "dossier starts '$line', expected '$1'"
}

tmux -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$work' && HOME='$work/home' '$play/Orvanel'; echo \"launcher ended with status \$?\"; sleep 60"

answer "Serial Number " q Enter Space
answer "How many players this session?" 1
answer "Type a marker speed from 1 to 9." 7
answer "(3) Keep no score?" 3
answer "Do you want full sound effects?" n
answer "What maze do you want to run?" 1 2 Enter
wait_for "Hold tight!  You are being transported to Maze 12."
expect_dossier '0,1,7,5,5,5,5,5,5,5,3,12,"n"'

# The game: its start-of-run wait takes Esc to its menu; "(2) Change all game options?".
sleep 2
press Escape
answer "(2) Change all game options?" 2
answer "Do you want to change the number" n
expect_dossier '0,1,7,5,5,5,5,5,5,5,3,12,"n"'
answer "Do you want to change marker speed?" y
answer "Type a marker speed from 1 to 9." 9
answer "Do you want to change the method of" n
answer "Do you want full sound effects?" y
answer "The current Maze is 12." y
answer "The current maze is 12." 7 Enter
wait_for "Hold tight!  You are being transported to Maze 7."
expect_dossier '0,1,9,5,5,5,5,5,5,5,3,7,"y"'

# The game again, then "(3) Stop playing?".
sleep 2
press Escape
answer "(3) Stop playing?" 3
wait_for "Good-Bye"
wait_for "launcher ended with status 0"
expect_dossier '0,1,9,5,5,5,5,5,5,5,3,7,"y"'
[ "$(wc -l < "$work/dossier")" -eq 67 ] || fail "the dossier does not have 67 lines"
echo "end to end: both programs played in turn"
