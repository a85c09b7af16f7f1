#!/usr/bin/env bash
# keeps_tmux_alone.sh COMMAND...: runs the command as if from inside a developer's tmux session
# and fails when that session's server is gone afterwards. The developer's server listens on the
# default socket of a scratch TMUX_TMPDIR and $TMUX names it, as inside a real session, so a test
# that calls tmux without its own socket lands on it. The command's own status is passed on.
set -euo pipefail

if ! command -v tmux >/dev/null; then
    echo "skipped: no tmux"
    exit 77
fi
work=$(mktemp -d)
unset TMUX
mkdir -m 700 "$work/tmux-$(id -u)"
socket="$work/tmux-$(id -u)/default"
tmux -S "$socket" -f /dev/null new-session -d -s developer 'sleep 3600'
server=$(tmux -S "$socket" display-message -p '#{pid}')
cleanup() {
    kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

status=0
TMUX="$socket,$server,0" TMUX_TMPDIR="$work" "$@" || status=$?

if ! kill -0 "$server" 2>/dev/null || ! tmux -S "$socket" has-session -t developer 2>/dev/null; then
    echo "FAIL: the tmux server that ran before the test is gone" >&2
    exit 1
fi
exit "$status"
