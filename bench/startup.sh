#!/usr/bin/env bash
# Start-up time and peak memory of the calculator beside a floor, a minimal Qt Widgets dialog
# (bench/minimal_dialog.cpp: one label, one edit, one button, the same Qt and compiler flags),
# under a private Xvfb with no window manager.
#
#   bench/startup.sh [RUNS]     (default 15 runs of each, after one warm-up run of each)
#
# The two are run interleaved, run by run and with the order alternating (A B B A A B ...), so
# that a change in the machine's load during the bench falls on both alike.
#
# Start-up time: from just before a program is launched to the moment its window is mapped.
# The clock is bash's EPOCHREALTIME, read once before the launch and once when the X server reports
# the MapNotify of the window. The report comes from one xev, started before the runs, that listens
# for the root window's substructure events: the measurement waits on the X connection rather than
# polling, so it takes no processor time from the program while it starts. Included in the figure:
# forking /usr/bin/time and its exec of the program (about a millisecond), and the delivery of the
# event through xev's pipe.
#
# Peak memory: /usr/bin/time -v's "Maximum resident set size" of each run; the largest is reported.
# Each run is closed with Escape once its window is mapped.
#
# D-Bus: the whole bench runs on a private session bus of its own (dbus-daemon --session), as a
# desktop session has one. Qt connects to the session bus as it starts; with none named, libdbus
# first looks along PATH for dbus-launch to autolaunch one, which adds about 3 ms (measured: 49.4
# against 46.1 ms); on the desktop's own bus the figures would depend on what else runs on it.
#
# It reports the medians, the ratios program / minimal dialog and compares them with the targets;
# it asserts nothing. It fails only when it cannot measure.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

runs=${1:-15}
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [RUNS]   (RUNS a positive number, default 15)" >&2
  exit 2
fi

ensure_packages xvfb xdotool x11-utils time dbus-daemon fonts-dejavu-core

cd "$ROOT"
ensure_program_and_minimal_dialog

WAIT=10 # seconds allowed for anything the X server or the programs do

die() {
  echo "startup.sh: $*" >&2
  exit 1
}

make_work startup-bench
start_xvfb || die "Xvfb did not start"
isolate_x11_session

dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" \
  --print-address=5 5>"$work/bus.address" >/dev/null 2>&1 &
dbus_pid=$!
at_exit 'stop_pid "$dbus_pid"'
deadline=$((SECONDS + WAIT))
until [ -s "$work/bus.address" ]; do
  kill -0 "$dbus_pid" 2>/dev/null || die "dbus-daemon did not start"
  [ "$SECONDS" -lt "$deadline" ] || die "dbus-daemon did not start within ${WAIT}s"
  sleep 0.02
done
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"

app_pid=""
at_exit 'stop_pid "$app_pid"'
start_map_listener || die "xev did not start listening within ${WAIT}s"

# Launches a program and waits for its window of the given title to be mapped. Sets elapsed_us to
# the start-up time in microseconds, app_pid to the pid of /usr/bin/time and app_window to the
# window.
launch() {
  local run=$1 program=$2 title=$3 start
  start=$EPOCHREALTIME
  /usr/bin/time -v -o "$work/time.$run" "$program" >"$work/app.$run.log" 2>&1 &
  app_pid=$!
  await_mapped_window "$start" "$title" || die "run $run: no window was mapped within ${WAIT}s"
  app_window=$mapped_window
}

# Closes the program with Escape and waits for it to end.
close_program() {
  local run=$1
  xdotool windowfocus --sync "$app_window" 2>/dev/null || true
  xdotool key Escape
  local deadline=$((SECONDS + WAIT))
  while kill -0 "$app_pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || die "run $run: the program did not end on Escape"
    sleep 0.02
  done
  wait "$app_pid" || die "run $run: the program failed: $(cat "$work/app.$run.log")"
  app_pid=""
}

# The two subjects: the program and the floor, by name, binary and window title.
NAMES=(program minimal)
declare -A BINARY=([program]="$binary" [minimal]="$minimal")
declare -A TITLE=([program]=Quelmire [minimal]="Minimal dialog")
declare -A TIMES RSS

# The warm-up runs bring the programs and their libraries into the page cache; they are not
# counted.
for who in "${NAMES[@]}"; do
  launch "$who.0" "${BINARY[$who]}" "${TITLE[$who]}"
  close_program "$who.0"
done

# Which of the two goes first alternates too (A B B A A B ...), so that an order effect (the
# second of a pair finding more of its pages warm) falls on both alike.
for ((run = 1; run <= runs; run++)); do
  order=("${NAMES[@]}")
  [ $((run % 2)) -eq 0 ] && order=("${NAMES[1]}" "${NAMES[0]}")
  for who in "${order[@]}"; do
    launch "$who.$run" "${BINARY[$who]}" "${TITLE[$who]}"
    close_program "$who.$run"
    TIMES[$who]+="$elapsed_us "
    RSS[$who]+="$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.$who.$run") "
  done
done

mib() { LC_ALL=C awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
ratio() { LC_ALL=C awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
largest() { tr ' ' '\n' <<<"$1" | grep . | sort -n | tail -n1; }
smallest() { tr ' ' '\n' <<<"$1" | grep . | sort -n | head -n1; }
verdict() { if LC_ALL=C awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; then echo "within"; else echo "over"; fi; }

declare -A MEDIAN PEAK
for who in "${NAMES[@]}"; do
  MEDIAN[$who]=$(median ${TIMES[$who]})
  PEAK[$who]=$(largest "${RSS[$who]}")
  printf '%-8s start-up to window mapped over %d runs: median %s ms, min %s ms, max %s ms; peak memory %s MiB (median %s MiB)\n' \
    "$who" "$runs" "$(ms "${MEDIAN[$who]}")" "$(ms "$(smallest "${TIMES[$who]}")")" \
    "$(ms "$(largest "${TIMES[$who]}")")" "$(mib "${PEAK[$who]}")" "$(mib "$(median ${RSS[$who]})")"
done
time_ratio=$(ratio "${MEDIAN[program]}" "${MEDIAN[minimal]}")
memory_ratio=$(ratio "${PEAK[program]}" "${PEAK[minimal]}")
echo "program / minimal dialog: start-up ${time_ratio}x (median to median), memory ${memory_ratio}x (peak to peak)"
echo "targets: start-up $(verdict "$time_ratio" 1.05) 1.05x; memory $(verdict "$memory_ratio" 1.05) 1.05x;" \
  "median $(verdict "$(ms "${MEDIAN[program]}")" 80) 80 ms; memory $(verdict "$(mib "${PEAK[program]}")" 32) 32 MiB"
