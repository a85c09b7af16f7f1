#!/usr/bin/env bash
# The orvanel command, installed under a prefix with a blank and a quote in it, with a
# stand-in launcher that records where and how it was started.
#   orvanel_command_test.sh CMAKE WRITER_SCRIPT VERSION COMMAND_DIR PROGRAM_DIR DATA_DIR
# (the folders as the build was configured, under the prefix)
set -uo pipefail

cmake=$1 writer=$2 version=$3 command_dir=$4 program_dir=$5 data_dir=$6

for folder in "$command_dir" "$program_dir" "$data_dir"; do
    case $folder in /*)
        echo "SKIP: the build installs to $folder whatever the prefix"
        exit 77
        ;;
    esac
done
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
prefix="$work/pre fix'd"
programs="$prefix/$program_dir"
data="$prefix/$data_dir"
command="$prefix/$command_dir/orvanel"
record="$work/launcher.record"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
expect_eq() { # what expected actual
    [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

mkdir -p "$prefix/$command_dir" "$programs" "$data"
"$cmake" -D "CMAKE_INSTALL_PREFIX=$prefix" -P "$writer" >/dev/null || {
    echo "FAIL: the install step did not write the command"
    exit 1
}
hold="$work/hold" game_pid="$work/game.pid"
# While the file hold is there, the launcher hands over to the game, which stays until it goes.
cat >"$programs/Orvanel" <<EOF
#!/bin/sh
printf '%s\n%s\n' "\$PWD" "\$#" >'$record'
[ -e '$hold' ] && exec "\${0%/*}/game"
exit 42
EOF
# A second game ends at once; the pauses close descriptor 9, so that only the game holds what
# the command passed it.
cat >"$programs/game" <<EOF
#!/bin/sh
[ -e '$game_pid' ] && exit 43
echo \$\$ >'$game_pid'
while [ -e '$hold' ]; do sleep 0.05 9<&-; done
exit 42
EOF
ln -s Orvanel "$programs/\`Orvanel"
chmod +x "$programs/Orvanel" "$programs/game"
for name in tome titles logo.BAS dossier; do
    echo "shipped $name" >"$data/$name"
done

runner=()
# Runs the command in a clean environment: run_command HOME XDG_DATA_HOME [ARGUMENTS...]
# ("-" leaves a variable unset). Sets status, out, err, ran (the launcher was started).
run_command() {
    local home=$1 xdg=$2
    shift 2
    local environment=("PATH=${extra_path:-}/usr/bin:/bin")
    [ "$home" = - ] || environment+=("HOME=$home")
    [ "$xdg" = - ] || environment+=("XDG_DATA_HOME=$xdg")
    rm -f "$record"
    (cd "$work" && "${runner[@]}" env -i "${environment[@]}" "$command" "$@" >"$work/out" 2>"$work/err")
    status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
    ran=no
    [ -e "$record" ] && ran=yes
}

expect_refusal() { # what status
    expect_eq "$1: exit status" "$2" "$status"
    expect_eq "$1: launcher started" no "$ran"
    expect_eq "$1: lines on stderr" 1 "$(printf '%s\n' "$err" | wc -l)"
    case $err in orvanel:*) ;; *) fail "$1: message [$err]" ;; esac
    expect_eq "$1: stdout" "" "$out"
}

# --help and --version print to stdout and start nothing.
run_command "$work/home" - --help
expect_eq "--help: exit status" 0 "$status"
case $out in "Usage: orvanel"*XDG_DATA_HOME*) ;; *) fail "--help printed [$out]" ;; esac
expect_eq "--help: stderr" "" "$err"
expect_eq "--help: launcher started" no "$ran"
help=$out
run_command "$work/home" - -h
expect_eq "-h: exit status and help" "0 $help" "$status $out"
expect_eq "-h: stderr" "" "$err"
run_command "$work/home" - --version
expect_eq "--version" "0 orvanel $version" "$status $out"
expect_eq "--version: launcher started" no "$ran"
[ ! -e "$work/home" ] || fail "--help or --version made a folder"

# --window opens the system's terminal emulator on the command, at 80 x 25 where the emulator
# takes a size in characters, and at its own size elsewhere; the command is one argument.
emulator_record="$work/emulator.record"
while read -r name size; do
    mkdir -p "$work/emulators/$name"
    cat >"$work/emulators/$name/$name" <<EOF
#!/bin/sh
for argument; do printf '[%s]' "\$argument"; done >'$emulator_record'
EOF
    chmod +x "$work/emulators/$name/$name"
    ln -s "$name" "$work/emulators/$name/x-terminal-emulator"
    rm -f "$emulator_record"
    extra_path="$work/emulators/$name:"
    run_command "$work/home" - --window
    extra_path=
    expect_eq "--window with $name: exit status" 0 "$status"
    expect_eq "--window with $name: arguments" "$size[$command]" "$(cat "$emulator_record" 2>/dev/null)"
    expect_eq "--window with $name: launcher started" no "$ran"
done <<'EOF'
xterm [-geometry][80x25][-e]
urxvt [-geometry][80x25][-e]
gnome-terminal.wrapper [-geometry][80x25][-e]
xfce4-terminal.wrapper [-geometry][80x25][-e]
st [-g][80x25][-e]
mlterm [-g][80x25][-e]
lxterminal [--geometry=80x25][-e]
kitty [-o][initial_window_width=80c][-o][initial_window_height=25c][-o][remember_window_size=no]
konsole [-e]
EOF

run_command "$work/home" - --play
expect_refusal "unknown argument" 2
run_command "$work/home" - --help --version
expect_refusal "two arguments" 2

# First use: a private folder with links to the data and a copy of the dossier; the
# launcher runs there with no arguments, and its exit status is the command's.
run_command "$work/home" -
folder="$work/home/.local/share/orvanel"
expect_eq "first use: exit status" 42 "$status"
expect_eq "first use: launcher folder and arguments" "$folder
0" "$(cat "$record" 2>/dev/null)"
expect_eq "first use: folder mode" 700 "$(stat -c %a "$folder" 2>/dev/null)"
for name in tome titles logo.BAS; do
    expect_eq "first use: $name" "$data/$name" "$(readlink "$folder/$name")"
done
if [ -L "$folder/dossier" ] || ! cmp -s "$data/dossier" "$folder/dossier"; then
    fail "first use: the dossier is not a copy of the shipped one"
fi

# Later uses keep what the player has: their dossier, and their own files under the data
# files' names in any letter case; a dangling link named dossier is never written through.
echo "player's scores" >"$folder/dossier"
rm "$folder/tome"
echo "player's mazes" >"$folder/TOME"
run_command "$work/home" -
expect_eq "second use: exit status" 42 "$status"
expect_eq "second use: dossier" "player's scores" "$(cat "$folder/dossier")"
expect_eq "second use: own maze book" "player's mazes" "$(cat "$folder/TOME")"
[ ! -e "$folder/tome" ] || fail "second use: a maze book was linked beside the player's TOME"
rm "$folder/dossier"
ln -s "$work/victim" "$folder/dossier"
run_command "$work/home" -
expect_eq "dangling dossier link: exit status" 42 "$status"
[ ! -e "$work/victim" ] || fail "the dossier was written through a link"
rm "$folder/dossier"
echo "old scores" >"$folder/Dossier"
run_command "$work/home" -
[ ! -e "$folder/dossier" ] || fail "a dossier was copied beside the player's Dossier"

# One copy per player: the lock passes to the game, and a second start is refused while the
# game runs; a copy that is killed leaves nothing that blocks the next.
touch "$hold"
(cd "$work" && exec env -i PATH=/usr/bin:/bin HOME="$work/home" "$command" >/dev/null 2>&1) &
first=$!
for _ in $(seq 200); do
    [ "$(cat "$game_pid" 2>/dev/null)" = "$first" ] && break
    sleep 0.05
done
expect_eq "first copy: the game runs in the command's process" "$first" "$(cat "$game_pid" 2>/dev/null)"
run_command "$work/home" -
expect_refusal "second copy" 1
case $err in *"already running in another terminal"*) ;; *) fail "second copy: message [$err]" ;; esac
kill -KILL "$first"
wait "$first" 2>/dev/null
rm -f "$hold" "$game_pid"
run_command "$work/home" -
expect_eq "after a killed copy: exit status" 42 "$status"
expect_eq "after a killed copy: launcher started" yes "$ran"

# A folder that others can write to, or that belongs to someone else, is refused with one
# line saying what to do; root's folder is given to nobody, and others' to root.
for mode in 777 702; do
    chmod "$mode" "$folder"
    run_command "$work/home" -
    expect_refusal "folder mode $mode" 1
    case $err in *"$folder"*"chmod go-w"*) ;; *) fail "folder mode $mode: message [$err]" ;; esac
    chmod 700 "$folder"
done
# A group may write where it has no member but the player (Debian's private user groups), not
# where it has others: nobody's own group has nobody in it.
if [ "$(id -u)" -eq 0 ]; then
    chmod 770 "$folder"
    chgrp 65534 "$folder"
    run_command "$work/home" -
    expect_refusal "folder of a group with others" 1
    case $err in *"$folder"*"chmod go-w"*) ;; *) fail "group with others: message [$err]" ;; esac
    chgrp 0 "$folder"
    run_command "$work/home" -
    expect_eq "folder of the player's own group: exit status" 42 "$status"
    chmod 700 "$folder"
fi

# A player folder that is the player's own link works every time, not only the first.
mkdir -m 700 "$work/real folder" "$work/linked"
ln -s "$work/real folder" "$work/linked/orvanel"
for start in first second; do
    run_command "$work/home" "$work/linked"
    expect_eq "linked folder, $start start: exit status" 42 "$status"
done

# On the way to the folder, a folder others can change that is not sticky, or a link another
# user planted in a shared sticky folder, is refused.
mkdir -m 777 "$work/open"
chmod 777 "$work/open"
run_command "$work/home" "$work/open"
expect_refusal "a folder on the way others can change" 1
case $err in *"others can write to the folder $work/open;"*) ;; *)
    fail "a folder on the way others can change: message [$err]" ;;
esac
if [ "$(id -u)" -eq 0 ]; then
    mkdir -m 1777 "$work/shared"
    mkdir -m 700 "$work/mine"
    ln -s "$work/mine" "$work/shared/orvanel"
    chown -h 65534 "$work/shared/orvanel"
    run_command "$work/home" "$work/shared"
    expect_refusal "a link planted by another user" 1
    case $err in *"$work/shared/orvanel is a link that another user made"*) ;; *)
        fail "a link planted by another user: message [$err]" ;;
    esac
    [ -z "$(ls -A "$work/mine")" ] || fail "the game wrote where another user's link led"
fi
mkdir -p "$work/foreign"
if [ "$(id -u)" -eq 0 ]; then
    mkdir -m 700 "$work/foreign/orvanel"
    chown 65534 "$work/foreign/orvanel"
else
    ln -s / "$work/foreign/orvanel"
fi
run_command "$work/home" "$work/foreign"
expect_refusal "folder of another user" 1
case $err in *"$work/foreign/orvanel belongs to another user"*XDG_DATA_HOME*) ;; *)
    fail "folder of another user: message [$err]" ;;
esac

# XDG_DATA_HOME: an absolute path is taken as it is, odd characters and all; a relative
# one is ignored.
odd="$work/x y/\$(touch pwned);*"
run_command "$work/home" "$odd"
expect_eq "odd XDG_DATA_HOME: launcher folder" "$odd/orvanel" "$(head -n 1 "$record" 2>/dev/null)"
[ -z "$(find "$work" -name pwned)" ] || fail "a folder name was run as a command"
run_command "$work/home2" "relative/data"
expect_eq "relative XDG_DATA_HOME: launcher folder" "$work/home2/.local/share/orvanel" \
    "$(head -n 1 "$record" 2>/dev/null)"
[ ! -e "$work/relative" ] || fail "a relative XDG_DATA_HOME was used"

# Refusals, each with one line and nothing started.
run_command - -
expect_refusal "no HOME" 1
run_command "home" -
expect_refusal "relative HOME" 1
touch "$work/a-file"
run_command "$work/home" "$work/a-file"
expect_refusal "folder cannot be made" 1
# A folder the player may not write to; root writes anywhere, so then the player is nobody.
mkdir -p "$work/locked/orvanel"
chmod 555 "$work/locked/orvanel"
[ "$(id -u)" -ne 0 ] || chown nobody "$work/locked/orvanel"
if [ "$(id -u)" -ne 0 ]; then
    run_command "$work/home" "$work/locked"
    expect_refusal "folder not writable" 1
elif command -v runuser >/dev/null && getent passwd nobody >/dev/null; then
    chmod 755 "$work"
    runner=(runuser -u nobody --)
    run_command "$work/home" "$work/locked"
    expect_refusal "folder not writable" 1
    runner=()
else
    echo "note: no unprivileged user to try a folder that cannot be written"
fi
for missing in "$data/titles" "$programs/game"; do
    mv "$missing" "$work/aside"
    run_command "$work/home3" -
    expect_refusal "missing ${missing##*/}" 1
    case $err in *"${missing##*/}"*) ;; *) fail "missing ${missing##*/}: message [$err]" ;; esac
    mv "$work/aside" "$missing"
done
[ ! -e "$work/home3" ] || fail "a folder was made although files were missing"

if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "all checks passed"
