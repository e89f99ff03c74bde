#!/usr/bin/env bash
# Start-up time and peak memory of the calculator, under a private Xvfb with no window manager.
#
#   bench/startup.sh [RUNS]     (default 15 runs, after one warm-up run that is not counted)
#
# Start-up time: from just before the program is launched to the moment its window is mapped.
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
# It reports and compares with the targets; it asserts nothing. It fails only when it cannot
# measure.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

runs=${1:-15}
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [RUNS]   (RUNS a positive number, default 15)" >&2
  exit 2
fi

ensure_packages xvfb xdotool x11-utils time fonts-dejavu-core

cd "$ROOT"
binary="$ROOT/build/release/app/quelmire"
if [ ! -x "$binary" ]; then
  ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev
  build_preset release
fi

WAIT=10 # seconds allowed for anything the X server or the program does

work=$(mktemp -d "${TMPDIR:-/tmp}/startup-bench.XXXXXX")
xvfb_pid=""
app_pid=""
xev_pid=""

stop() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
cleanup() {
  stop "$app_pid"
  stop "$xev_pid"
  stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

die() {
  echo "startup.sh: $*" >&2
  exit 1
}

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
deadline=$((SECONDS + WAIT))
until grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; do
  kill -0 "$xvfb_pid" 2>/dev/null || die "Xvfb did not start: $(cat "$work/xvfb.log")"
  [ "$SECONDS" -lt "$deadline" ] || die "Xvfb did not start within ${WAIT}s"
  sleep 0.05
done
export DISPLAY=":$(cat "$work/display")"

export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_IM_MODULE XMODIFIERS GTK_IM_MODULE QT_SCALE_FACTOR \
  QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# One listener for the whole session; its lines arrive on a pipe, an event a few lines. It also
# listens for property changes on the root window, so that a change made here shows when it is up.
exec 4< <(exec stdbuf -oL xev -root -event substructure -event property 2>/dev/null)
xev_pid=$!
deadline=$((SECONDS + WAIT))
until
  xprop -root -f QUELMIRE_BENCH 8s -set QUELMIRE_BENCH ready
  line=""
  while IFS= read -r -t 0.2 -u 4 line && [[ "$line" != PropertyNotify* ]]; do :; done
  [[ "$line" == PropertyNotify* ]]
do
  [ "$SECONDS" -lt "$deadline" ] || die "xev did not start listening within ${WAIT}s"
done

# Launches the program and waits for its window to be mapped. Sets elapsed_us to the start-up
# time in microseconds, app_pid to the pid of /usr/bin/time and app_window to the window.
launch() {
  local run=$1 line window name start end
  start=$EPOCHREALTIME
  /usr/bin/time -v -o "$work/time.$run" "$binary" >"$work/app.$run.log" 2>&1 &
  app_pid=$!
  while :; do
    IFS= read -r -t "$WAIT" -u 4 line || die "run $run: no window was mapped within ${WAIT}s"
    [[ "$line" == MapNotify* ]] || continue
    end=$EPOCHREALTIME
    IFS= read -r -t "$WAIT" -u 4 line || die "run $run: xev stopped"
    window=$(sed -n 's/.* window \(0x[0-9a-f]*\),.*/\1/p' <<<"$line")
    name=$(xprop -id "$window" WM_NAME 2>/dev/null || true)
    [ "$name" = 'WM_NAME(STRING) = "Quelmire"' ] && break
  done
  app_window=$window
  # The clock's text has a locale's decimal separator: keep the digits, microseconds since the epoch.
  elapsed_us=$((10#${end//[!0-9]/} - 10#${start//[!0-9]/}))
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

# The warm-up run brings the program and its libraries into the page cache; it is not counted.
launch 0
close_program 0

times=()
rss=()
for ((run = 1; run <= runs; run++)); do
  launch "$run"
  close_program "$run"
  times+=("$elapsed_us")
  rss+=("$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.$run")")
done

sorted=$(printf '%s\n' "${times[@]}" | sort -n)
ms() { LC_ALL=C awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }
min=$(head -n1 <<<"$sorted")
max=$(tail -n1 <<<"$sorted")
median=$(LC_ALL=C awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }' <<<"$sorted")
peak_kib=$(printf '%s\n' "${rss[@]}" | sort -n | tail -n1)
peak_mib=$(LC_ALL=C awk -v k="$peak_kib" 'BEGIN { printf "%.1f", k / 1024 }')

verdict() { if LC_ALL=C awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; then echo "within"; else echo "over"; fi; }
echo "start-up to window mapped over $runs runs: median $(ms "$median") ms, min $(ms "$min") ms, max $(ms "$max") ms"
echo "peak resident memory: $peak_mib MiB (largest maximum resident set size of the runs)"
echo "targets: median $(verdict "$(ms "$median")" 80) 80 ms; memory $(verdict "$peak_mib" 32) 32 MiB"
