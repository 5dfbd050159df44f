#!/usr/bin/env bash
# CPU use, start-up time and resident memory of the program, side by side with the mpv program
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

# xdotool's own --sync looks only every half second: too coarse here.
# Gives up after 30 s, so that a program that never shows its window cannot hang the run.
wait_window() {
  local deadline=$(( $(now_ms) + 30000 ))
  until xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
    (( $(now_ms) < deadline )) || { echo "no window named $1 within 30 s" >&2; return 1; }
    sleep 0.005
  done
}

# Resident memory of process $1 in MiB.
resident_mib() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

ffmpeg -v error -y -f lavfi -i "testsrc2=size=640x360:rate=25:duration=60" \
  -c:v libx264 -preset ultrafast -pix_fmt yuv420p "$work/clip.mp4"

# Start-up to the window shown, alternating the two programs five times
# each, medians; then resident memory a moment after start, both idle.
cuemint_cmd=("$cuemint")
mpv_cmd=(mpv --no-config --force-window=immediate --idle=yes --title=mpvbench)
startup_ms() {
  local title=$1 start pid; shift
  start=$(now_ms)
  "$@" >/dev/null 2>&1 & pid=$!
  wait_window "$title"
  echo $(( $(now_ms) - start ))
  kill "$pid"; wait "$pid" 2>/dev/null || true
}
median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }
cuemint_times=(); mpv_times=()
for _ in 1 2 3 4 5; do
  cuemint_times+=($(startup_ms '^Cuemint$' "${cuemint_cmd[@]}"))
  mpv_times+=($(startup_ms '^mpvbench$' "${mpv_cmd[@]}"))
done
cuemint_start=$(median "${cuemint_times[@]}"); mpv_start=$(median "${mpv_times[@]}")
echo "start-up to window shown: cuemint ${cuemint_start} ms, mpv ${mpv_start} ms" \
  "(ratio $(awk -v a="$cuemint_start" -v b="$mpv_start" 'BEGIN { printf "%.2f", a / b }'), goal at most 1.00)" \
  "[cuemint ${cuemint_times[*]}; mpv ${mpv_times[*]}]"

"${mpv_cmd[@]}" >/dev/null 2>&1 & mpv_pid=$!
wait_window '^mpvbench$'; sleep 2
mpv_rss=$(resident_mib "$mpv_pid")
kill "$mpv_pid"; wait "$mpv_pid" 2>/dev/null || true

# Idle: the window open, no media.
"$cuemint" >/dev/null 2>&1 & pid=$!
wait_window '^Cuemint$'
sleep 2
echo "resident memory after start, idle: cuemint $(resident_mib "$pid") MiB, mpv ${mpv_rss} MiB"
echo "idle, no media: cuemint $(cpu_percent "$pid") % of a core (limit 1 %)"
# Wake-ups of the GUI thread (its voluntary context switches): with no timer of
# its own running, only outside events wake it.
gui_switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/task/$1/status"; }
before=$(gui_switches "$pid"); sleep "$seconds"; after=$(gui_switches "$pid")
echo "idle, no media: the GUI thread woke $(awk -v d=$((after - before)) -v s="$seconds" 'BEGIN { printf "%.1f", d / s }') times a second (goal 0)"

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
