#!/usr/bin/env bash
# Runs a command on a private Xvfb server. The server picks a free display
# itself (-displayfd), so parallel tests never race for a number.
set -euo pipefail
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r -t 30 display <"$fifo"
export DISPLAY=":$display"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
"$@"
