#!/usr/bin/env bash
# Runs a command with DISPLAY set to a fresh Xvfb, stopped again on exit.
set -euo pipefail

display=""
for number in $(seq 91 140); do
  [[ -e /tmp/.X${number}-lock || -e /tmp/.X11-unix/X${number} ]] || { display=":${number}"; break; }
done
[[ -n "$display" ]] || { echo "no free X display number" >&2; exit 1; }

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT

for _ in $(seq 1 100); do
  xdpyinfo -display "$display" >/dev/null 2>&1 && break
  sleep 0.1
done
xdpyinfo -display "$display" >/dev/null 2>&1 || { echo "Xvfb did not start on $display" >&2; exit 1; }

DISPLAY="$display" "$@"
