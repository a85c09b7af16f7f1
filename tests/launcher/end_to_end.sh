#!/usr/bin/env bash
# end_to_end.sh PLAYFOLDER SHIPPEDDOSSIER DOSSIERFIELDS: the refusal on a terminal that cannot show the display,
# then both real programs played in a terminal run by tmux, in a scratch folder holding copies of
# the data files: the fresh start, the game and its own maze change, back to the launcher to change
# options and maze, the game again, and "Good-Bye"; checking screens and the dossier.
set -euo pipefail

play=$(cd "$1" && pwd)
shipped=$2
dossier_fields=$3
work=$(mktemp -d)
# Never the server of a tmux session the tests run in: every call names its own socket.
unset TMUX
session=orvanel
socket=
servers=()
tmux_here() { tmux -S "$socket" -f /dev/null "$@"; }
cleanup() {
    for server in "${servers[@]}"; do
        kill "$server" 2>/dev/null || true
    done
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

screen() { tmux_here capture-pane -p -t "$session"; }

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

press() { tmux_here send-keys -t "$session" "$@"; }

# Each round plays in a terminal of a server of its own, in the scratch folder: a server still
# ending after the round before cannot take the next round's terminal with it.
start_round() {
    socket="$work/tmux-$1.socket"
    tmux_here new-session -d -s "$session" -x 80 -y 25 "$2"
    servers+=("$(tmux_here display-message -p '#{pid}')")
}
end_round() {
    local server=${servers[-1]}
    kill "$server"
    for _ in $(seq 50); do
        kill -0 "$server" 2>/dev/null || return 0
        sleep 0.1
    done
    fail "the terminal of the round did not end"
}

# Presses the key again and again until the text is on screen (the game empties the key buffer
# before its start-of-run wait, so a key pressed while it loads is lost; Esc in its menu is ignored).
press_until() {
    local text=$1 key=$2
    for _ in $(seq 60); do
        press "$key"
        for _ in $(seq 10); do
            if screen | grep -qF -- "$text"; then
                return 0
            fi
            sleep 0.1
        done
    done
    fail "pressed $key in vain for: $text"
}

# Answers a question: waits for its text, then types the answer.
answer() {
    wait_for "$1"
    shift
    press "$@"
}

# True when the dossier, read as the programs read it, says every NAME=VALUE given.
dossier_says() {
    local said pair
    said=$("$dossier_fields" "$work") || return 1
    for pair in "$@"; do
        grep -qxF -- "${pair/=/ }" <<<"$said" || return 1
    done
}

# Waits until the dossier says so (the hand-off writes it, then the game starts and clears the
# launcher's message at once).
wait_for_dossier() {
    for _ in $(seq 300); do
        if dossier_says "$@"; then
            return 0
        fi
        sleep 0.1
    done
    fail "the dossier does not say $*: $("$dossier_fields" "$work" | tr '\n' ' ')"
}

expect_dossier() {
    dossier_says "$@" || fail "the dossier does not say $*: $("$dossier_fields" "$work" | tr '\n' ' ')"
}

# A terminal that cannot show the display gets the refusal as plain lines, and nothing is written.
before=$(cat "$work/dossier")
start_round refusal \
    "cd '$work' && TERM=dumb HOME='$work/home' '$play/Orvanel'; echo \"launcher ended with status \$?\"; sleep 60"
wait_for "launcher ended with status"
for line in "Sorry.  This game was designed and" "programmed for the Arvex Monochrome" \
            "Display.  It cannot be run using a" "Color/Graphics Monitor."; do
    screen | grep -qF -- "$line" || fail "the refusal lacks: $line"
done
[ "$(cat "$work/dossier")" = "$before" ] || fail "the refusal wrote the dossier"
end_round

start_round play \
    "cd '$work' && HOME='$work/home' '$play/Orvanel'; echo \"launcher ended with status \$?\"; sleep 60"

answer "Serial Number " q Enter Space
answer "How many players this session?" 1
answer "Type a marker speed from 1 to 9." 7
answer "(3) Keep no score?" 3
answer "Do you want full sound effects?" n
answer "What maze do you want to run?" 1 2 Enter
wait_for_dossier returnRequest=0 playerCount=1 markerSpeed1=7 markerSpeed{2..8}=5 scoringMethod=3 \
    mazeNumber=12 fullSound=n

# The game: its start-of-run wait takes Esc to its menu, which changes mazes within the game,
# then "(2) Change all game options?".
press_until "(1) Change Mazes?" Escape
press 1
answer "The current maze is 12." 3 Enter
press_until "(2) Change all game options?" Escape
press 2
answer "Do you want to change the number" n
expect_dossier returnRequest=0 playerCount=1 markerSpeed1=7 markerSpeed{2..8}=5 scoringMethod=3 \
    mazeNumber=3 fullSound=n
answer "Do you want to change marker speed?" y
answer "Type a marker speed from 1 to 9." 9
answer "Do you want to change the method of" n
answer "Do you want full sound effects?" y
answer "The current Maze is 3." y
answer "The current maze is 3." 7 Enter
wait_for_dossier returnRequest=0 playerCount=1 markerSpeed1=9 markerSpeed{2..8}=5 scoringMethod=3 \
    mazeNumber=7 fullSound=y

# The game again, then "(3) Stop playing?".
press_until "(3) Stop playing?" Escape
press 3
# "Good-Bye" stands for 1000 passes, a few milliseconds here; then the terminal is given back as it
# was: the shell's screen holds nothing but what the shell printed after the launcher.
wait_for "launcher ended with status 0"
[ "$(screen | grep -c .)" -eq 1 ] || fail "the terminal was not given back clean"
expect_dossier returnRequest=0 playerCount=1 markerSpeed1=9 markerSpeed{2..8}=5 scoringMethod=3 \
    mazeNumber=7 fullSound=y
[ "$(wc -l < "$work/dossier")" -eq 67 ] || fail "the dossier does not have 67 lines"
echo "end to end: both programs played in turn"
