#!/usr/bin/env bash
# The Debian package on this machine: builds it as a packager would (the release preset, no
# tests), checks it with lintian, installs it, plays in a pseudo-terminal as a player who is
# not root, and removes it again, leaving the machine as it was found.
#   package_test.sh CMAKE CPACK SOURCE_FOLDER SERIAL_NUMBER
set -euo pipefail
# Never the server of a tmux session the tests run in: every tmux call below names its socket.
unset TMUX

cmake=$1 cpack=$2 source=$3 serial=$4

skip_status=77
package=orvanel
maintainer="Orvanel package test <package-test@example.org>"
player_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
apt_options=(-y -q -o DPkg::Lock::Timeout=120)

say() { echo "package test: $*"; }
die() {
    say "FAIL: $*"
    exit 1
}
skip() {
    say "SKIP: $*"
    exit "$skip_status"
}

[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
for tool in apt-get apt-mark dpkg dpkg-deb dpkg-parsechangelog file flock runuser tmux; do
    command -v "$tool" >/dev/null || skip "$tool is missing"
done
export DEBIAN_FRONTEND=noninteractive

# One package test at a time on this machine. The lock is taken on dpkg's own folder, which
# is always there (and which dpkg locks by other means), so no lock file is left behind.
exec 9</var/lib/dpkg
flock -w 300 9 || die "another package test held the machine for five minutes"

package_known() {
    local state
    state=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) || true
    [ -n "$state" ] && [ "$state" != not-installed ]
}

# The test marks the package it installs as automatically installed: one found so marked was
# left by a run that was killed, and goes. One installed by hand is not the test's to replace.
if package_known; then
    if [ "$(apt-mark showauto "$package")" = "$package" ]; then
        say "removing the package that an interrupted run left installed"
        apt-get purge "${apt_options[@]}" "$package" >/dev/null
    else
        skip "$package is installed on this machine and the test would replace it"
    fi
fi

# Folders of killed runs, and the pseudo-terminal each may have left running, go too.
for stale in /tmp/orvanel-package-test.*; do
    [ -d "$stale" ] || continue
    for socket in "$stale"/home/tmux-*.socket; do
        if [ -S "$socket" ]; then
            runuser -u "$(stat -c %U "$socket")" -- tmux -S "$socket" kill-server 2>/dev/null || true
        fi
    done
    rm -rf -- "$stale"
done

work=$(mktemp -d /tmp/orvanel-package-test.XXXXXX)
chmod 755 "$work"
installed=no
player=nobody
player_made=no
tmux_pids=()

clean_up() {
    set +e
    for pid in "${tmux_pids[@]}"; do
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null
    done
    if [ "$installed" = yes ] && package_known; then
        apt-get purge "${apt_options[@]}" "$package" >/dev/null
    fi
    [ "$player_made" = no ] || userdel "$player"
    rm -rf -- "$work"
}
trap clean_up EXIT
trap 'exit 1' HUP INT TERM

say "building the package"
build="$work/build"
(cd "$source" && "$cmake" --preset release -B "$build" -D "ORVANEL_SERIAL_NUMBER=$serial" \
    -D "ORVANEL_PACKAGE_MAINTAINER=$maintainer") >"$work/build.log" 2>&1 ||
    die "the release build was not configured: $(tail -n 20 "$work/build.log")"
# Without the tests, the build needs neither GoogleTest nor libvterm.
! grep -qE '^(GTest_DIR|VTERM_[A-Z_]+):' "$build/CMakeCache.txt" ||
    die "the release build looked for the tests' libraries"
"$cmake" --build "$build" -j 4 >>"$work/build.log" 2>&1 ||
    die "the release build failed: $(tail -n 20 "$work/build.log")"
"$cpack" --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    die "cpack failed: $(tail -n 20 "$work/cpack.log")"
debs=("$work/package/${package}"_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    die "cpack made no single ${package}_*.deb"
fi
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] || die "the Maintainer is not the one configured"
summary=$(dpkg-deb -f "$deb" Description | head -n 1)
[[ $summary != [Aa]" "* && $summary != [Aa]n" "* && $summary != [Tt]he" "* ]] ||
    die "the synopsis [$summary] starts with an article"
# The release history is NEWS in the Debian form, its newest entry the version packaged.
history=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/$package/changelog.gz | gzip -dc) ||
    die "no changelog.gz in the package"
newest=$(dpkg-parsechangelog -l - -S Version <<<"$history")
[ "$newest" = "$(dpkg-deb -f "$deb" Version)" ] || die "the changelog's newest entry is [$newest]"
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/$package/copyright) ||
    die "no copyright file in the package"
[[ $copyright == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"* ]] ||
    die "the copyright file is not in the machine-readable format"
[[ $copyright == *"License: Expat"*"Permission is hereby granted"* ]] || die "the copyright file lacks the licence"
if command -v lintian >/dev/null; then
    # Lintian says when it runs as root; the findings are the lines with a tag.
    findings=$(lintian --pedantic "$deb" 2>/dev/null) || true
    say "lintian --pedantic: ${findings:-no findings}"
    ! grep -q '^E:' <<<"$findings" || die "lintian finds errors"
else
    say "lintian is not installed; the package goes unchecked by it"
fi

# The metainfo, valid to the last pedantic note; no home page is named, as the build names none.
metainfo=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/metainfo/org.orvanel.orvanel.metainfo.xml) ||
    die "no metainfo in the package"
if command -v appstreamcli >/dev/null; then
    printf '%s\n' "$metainfo" >"$work/org.orvanel.orvanel.metainfo.xml"
    said=$(appstreamcli validate --pedantic --no-net "$work/org.orvanel.orvanel.metainfo.xml" 2>&1) ||
        die "appstreamcli finds the metainfo invalid: $said"
    say "appstreamcli validate --pedantic: $said"
    [[ $said != *"pedantic:"* ]] || die "appstreamcli has pedantic notes"
else
    say "appstream is not installed; the metainfo goes unchecked by it"
fi
[ -z "$(dpkg-deb -f "$deb" Homepage)" ] || die "the package names a home page nobody set"
page=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man6/orvanel.6.gz | gzip -dc) ||
    die "no manual page in the package"
[[ $page == *"/usr/games/orvanel"*"/usr/lib/games/orvanel/game"* ]] || die "the manual page names other folders"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/$package/README | grep -qF 'Ctrl+\' ||
    die "no README on how to play in the package's doc folder"

section=$(dpkg-deb -f "$deb" Section)
[ "$section" = games ] || die "section is [$section], not games"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libncursesw6 libasound2; do
    [[ $depends == *"$library"* ]] || die "Depends [$depends] does not name $library"
done
# Only the one command lands in a public folder; everything else is private or data.
public=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -E '^\./usr/(local/|)(s?bin|games)/.' || true)
[ "$public" = "./usr/games/orvanel" ] || die "public folders hold [$public]"

# The runtime libraries are there wherever the package could be built, so the install
# brings in nothing else and the removal leaves nothing behind.
extra=$(apt-get install -s "$deb" 2>/dev/null | awk -v own="$package" '$1 == "Inst" && $2 != own {print $2}')
[ -z "$extra" ] || die "installing would also bring in: $extra"

say "installing $(basename "$deb")"
installed=yes
apt-get install "${apt_options[@]}" --mark-auto "$deb" >"$work/apt.log" 2>&1 ||
    die "apt-get install failed: $(tail -n 20 "$work/apt.log")"
apt-mark auto "$package" >/dev/null

if ! getent passwd "$player" >/dev/null; then
    player=orvanel-test
    useradd --system --no-create-home --shell /usr/sbin/nologin "$player"
    player_made=yes
fi
home="$work/home"
mkdir "$home"
chown "$player:" "$home"
as_player() {
    (cd "$home" && runuser -u "$player" -- env -i HOME="$home" PATH="$player_path" \
        SHELL=/bin/sh LANG=C.UTF-8 TERM=xterm-256color "$@")
}

found=$(as_player sh -c 'command -v orvanel') || true
[ "$found" = /usr/games/orvanel ] || die "the player's PATH finds orvanel at [$found]"
version=$(as_player orvanel --version) || die "orvanel --version failed"
[[ $version == "orvanel "[0-9]* ]] || die "orvanel --version printed [$version]"
say "$version"
if command -v man >/dev/null; then
    page=$(as_player man -w orvanel 2>/dev/null) || true
    [ "$page" = /usr/share/man/man6/orvanel.6.gz ] || die "man finds the page at [$page]"
fi
[ -f /usr/share/applications/orvanel.desktop ] || die "no desktop file"
grep -qx 'Icon=orvanel' /usr/share/applications/orvanel.desktop || die "the desktop file names no icon"
[ -f /usr/share/icons/hicolor/scalable/apps/orvanel.svg ] || die "no scalable icon"
[[ $(file -b /usr/share/icons/hicolor/48x48/apps/orvanel.png) == "PNG image data, 48 x 48,"* ]] ||
    die "no 48 x 48 icon"

# Each round has a tmux server of its own: a server still shutting down after the round before
# would hang up on the new round's terminal.
socket=
# The player's login shell may be nologin; tmux starts the command through this one.
printf 'set -g default-shell /bin/sh\nset -g status off\nset -g remain-on-exit on\n' >"$work/tmux.conf"
tmux_as_player() { as_player tmux -S "$socket" -f "$work/tmux.conf" "$@"; }
pane() { tmux_as_player display-message -p "#{$1}"; }
screen() { tmux_as_player capture-pane -p; }
errors="$home/orvanel.stderr"
# The shell in the pane writes orvanel's exit status when it ends: tmux may be slow to learn
# the status of a program that ends by itself.
start_orvanel() {
    socket="$home/tmux-$1.socket"
    status="$home/status-$1"
    tmux_as_player new-session -d -x 80 -y 25 "orvanel 2>>'$errors'; echo \$? >'$status'"
    tmux_pids+=("$(pane pid)" "$(pane pane_pid)")
}
# Waits up to 30 seconds for the text on screen, giving up early if the program ended.
wait_for() {
    for _ in $(seq 150); do
        [[ $(screen) == *"$1"* ]] && return 0
        [ "$(pane pane_dead)" = 0 ] || break
        sleep 0.2
    done
    die "waited in vain for [$1]; the screen shows:
$(screen)
and the standard error: $(cat "$errors" 2>/dev/null)"
}
wait_for_end() {
    for _ in $(seq 100); do
        # A signal from the terminal ends the pane's shell too, which tmux then reports.
        [ -s "$status" ] || [ -n "$(pane pane_dead_signal)" ] && return 0
        sleep 0.1
    done
    die "still running ten seconds after $1; the screen shows:
$(screen)
and the processes: $(ps -o pid,stat,etime,args -u "$player" 2>/dev/null)"
}
answer() {
    wait_for "$1"
    shift
    tmux_as_player send-keys "$@"
}

# One copy per player: while one runs, a second start says so in one line and fails.
expect_second_start_refused() { # which program runs
    local said
    said=$(as_player timeout 10 orvanel 2>&1 </dev/null) && die "a second copy started beside $1"
    if [[ $said != "orvanel: the game is already running in another terminal"* ]] ||
        [ "$(wc -l <<<"$said")" -ne 1 ]; then
        die "a second start beside $1 said [$said]"
    fi
}

say "starting orvanel in a pseudo-terminal as $player"
start_orvanel title
wait_for "Serial Number $serial"
folder="$home/.local/share/orvanel"
for name in tome titles logo.BAS; do
    target=$(readlink "$folder/$name") || die "$folder/$name is not a link"
    [ "$target" = "/usr/share/games/orvanel/$name" ] || die "$folder/$name links to $target"
done
if [ ! -f "$folder/dossier" ] || [ -L "$folder/dossier" ]; then
    die "no dossier of the player's own"
fi
[ "$(stat -c %U "$folder/dossier")" = "$player" ] || die "the dossier is not the player's"
expect_second_start_refused "the launcher"

tmux_as_player send-keys 'C-\' # tmux's name for Ctrl+\
wait_for_end "Ctrl+\\"
tmux_as_player kill-server

# A copy that is killed leaves no lock that blocks the next start, which the round after
# this one makes.
say "killing a copy"
start_orvanel killed
wait_for "Serial Number $serial"
program=$(ps -o pid= --ppid "$(pane pane_pid)" | tr -d ' ')
[ -n "$program" ] || die "no program runs in the pseudo-terminal"
kill -KILL "$program"
wait_for_end "SIGKILL"
tmux_as_player kill-server

# Played again to the game and back: each program finds the other in the private folder,
# and the dossier they write lands in the player's folder. A return request that neither
# program writes takes the launcher past the long title animation to its menu.
say "playing to the game and back"
as_player sed -i '1s/^0,/5,/' "$folder/dossier"
start_orvanel menu
answer "(1) Change Mazes?" 1
answer "What maze do you want to run?" 7 Enter
# The launcher reads no key after the maze; Esc at the game's start-of-run wait opens the
# game's menu, whenever the game gets there.
for _ in $(seq 60); do
    [[ $(screen) == *"(3) Stop playing?"* ]] && break
    tmux_as_player send-keys Escape
    sleep 0.5
done
wait_for "(3) Stop playing?"
expect_second_start_refused "the game"
answer "(3) Stop playing?" 3
wait_for_end "Stop playing"
[ "$(cat "$status")" = 0 ] || die "Orvanel ended with status $(cat "$status")"
tmux_as_player kill-server
first_line=$(head -n 1 "$folder/dossier" | tr -d '\r')
IFS=, read -r -a fields <<<"$first_line"
if [ "${fields[0]}" != 0 ] || [ "${fields[11]:-}" != 7 ]; then
    die "the player's dossier begins [$first_line], not with request 0 and maze 7"
fi
# Nothing else is left there but the log of what was printed while the screen was held, the
# player's alone: no temporary file of the dossier's replacement, no core file.
left=$(find "$folder" -mindepth 1 -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = "dossier logo.BAS orvanel.log titles tome " ] || die "the player's folder holds [$left]"
log_mode=$(stat -c '%a %U' "$folder/orvanel.log")
[ "$log_mode" = "600 $player" ] || die "the log's mode and owner are [$log_mode]"

say "removing the package"
apt-get purge "${apt_options[@]}" "$package" >"$work/apt.log" 2>&1 ||
    die "apt-get purge failed: $(tail -n 20 "$work/apt.log")"
! package_known || die "dpkg still knows $package after the purge"
for path in /usr/games/orvanel /usr/lib/games/orvanel /usr/share/games/orvanel; do
    [ ! -e "$path" ] || die "$path is still there after the purge"
done
say "passed"
