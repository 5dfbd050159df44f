#!/usr/bin/env bash
# CPU use and start-up time of the program, side by side with the mpv program
# in the same run. Usage: process.sh PATH_TO_CUEMINT (DISPLAY must be set).
set -euo pipefail
cuemint=$(realpath "$1")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
ticks_per_second=$(getconf CLK_TCK)
seconds=10

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Percent of one core that process $1 uses over $seconds seconds.
cpu_percent() {
  local before after
  before=$(cpu_ticks "$1"); sleep "$seconds"; after=$(cpu_ticks "$1")
  awk -v d=$((after - before)) -v t="$ticks_per_second" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * d / t / s }'
}

now_ms() { date +%s%3N; }

wait_window() { xdotool search --sync --onlyvisible --name "$1" >/dev/null; }

ffmpeg -v error -y -f lavfi -i "testsrc2=size=640x360:rate=25:duration=60" \
  -c:v libx264 -preset ultrafast -pix_fmt yuv420p "$work/clip.mp4"

# Start-up to the window shown, five times each, medians.
startup() {
  local times=() start pid
  for _ in 1 2 3 4 5; do
    start=$(now_ms)
    "$@" >/dev/null 2>&1 & pid=$!
    wait_window "$title"
    times+=($(( $(now_ms) - start )))
    kill "$pid"; wait "$pid" 2>/dev/null || true
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}
title='^Cuemint$'; cuemint_start=$(startup "$cuemint")
title='^mpvbench$'; mpv_start=$(startup mpv --no-config --force-window=immediate --idle=yes --title=mpvbench)
echo "start-up to window: cuemint ${cuemint_start} ms, mpv ${mpv_start} ms" \
  "(ratio $(awk -v a="$cuemint_start" -v b="$mpv_start" 'BEGIN { printf "%.2f", a / b }'), limit 1.30)"

# Idle: the window open, no media.
"$cuemint" >/dev/null 2>&1 & pid=$!
wait_window '^Cuemint$'
sleep 1
echo "idle, no media: cuemint $(cpu_percent "$pid") % of a core (limit 1 %)"

# Playing: open the clip with Alt+O, start it with F9, beside mpv playing the same clip.
window=$(xdotool search --onlyvisible --name '^Cuemint$' | head -1)
xdotool windowfocus --sync "$window" key alt+o
sleep 2
xdotool type --delay 10 "$work/clip.mp4"; xdotool key Return
sleep 2
xdotool key F9
sleep 1
cuemint_playing=$(cpu_percent "$pid")
kill "$pid"; wait "$pid" 2>/dev/null || true

mpv --no-config --title=mpvbench "$work/clip.mp4" >/dev/null 2>&1 & mpv_pid=$!
wait_window '^mpvbench$'
sleep 1
mpv_playing=$(cpu_percent "$mpv_pid")
echo "playing the clip: cuemint ${cuemint_playing} %, mpv ${mpv_playing} % of a core" \
  "(difference $(awk -v a="$cuemint_playing" -v b="$mpv_playing" 'BEGIN { printf "%.2f", a - b }') points, limit 2)"
