#!/usr/bin/env bash
# Start-up time and peak memory of quelmire.exe under Wine, beside a bare Win32 dialog built the
# same way from the same template with its 24 controls (bench/win32_bare_dialog.cpp), on a private
# Xvfb with no window manager. Both are measured stripped, as the zips ship them: Wine keeps an
# executable's debug sections resident, so the build tree's copies would weigh what no user runs.
#
#   bench/startup-wine.sh [RUNS] [PRESET...]   (default 15 runs; presets windows-x64 windows-x86)
#
# Each run starts the bare dialog and the program one after the other, in turns (the bare dialog
# first in odd runs, the program first in even ones), so that a drift of the machine weighs on
# both alike. A run's time is from just before `wine` is launched to the X server's MapNotify of
# the window, read from one xev listening on the root window as bench/startup.sh does. The Wine
# server of the prefix is started once beforehand and kept running, as it is on a desktop where
# Wine is in use: the figure is the program's start, not the server's. One warm-up run of each is
# not counted. Each window is closed with Escape once mapped, and the program must then end with
# status 0. Peak memory is /usr/bin/time -v's "Maximum resident set size" of the Wine process that
# runs the program (the Wine server, shared and kept running, is not counted); the largest of the
# runs is reported.
#
# It reports medians and their ratios; it asserts nothing. It fails only when it cannot measure.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

runs=${1:-15}
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [RUNS] [PRESET...]   (RUNS a positive number, default 15)" >&2
  exit 2
fi
shift || true
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(windows-x64 windows-x86)

ensure_packages xvfb xdotool x11-utils wine fonts-wine time binutils-mingw-w64-x86-64 \
  binutils-mingw-w64-i686
cd "$ROOT"

WAIT=20 # seconds allowed for anything Wine or the X server does
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

die() {
  echo "startup-wine.sh: $*" >&2
  exit 1
}

app_pid=""
make_work startup-wine
start_xvfb || die "Xvfb did not start"
at_exit stop_wine_servers
at_exit 'stop_pid "$app_pid"'
start_map_listener || die "xev did not start listening within ${WAIT}s"

# Starts one program and waits for its window, named $2, to be mapped; then closes it with Escape
# and waits for the program to end. Sets elapsed_us to the time to the mapping in microseconds.
measure() {
  local exe=$1 title=$2 tag=$3 start
  start=$EPOCHREALTIME
  /usr/bin/time -v -o "$work/$tag.time" wine "$exe" >"$work/$tag.log" 2>&1 &
  app_pid=$!
  await_mapped_window "$start" "$title" || die "$tag: no window was mapped within ${WAIT}s"
  local window=$mapped_window
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key Escape
  wait "$app_pid" || die "$tag: the program failed: $(cat "$work/$tag.log")"
  app_pid=""
  peak_kib=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/$tag.time")
}

declare -A STRIP=([windows-x64]=x86_64-w64-mingw32-strip [windows-x86]=i686-w64-mingw32-strip)
largest() { printf '%s\n' "$@" | sort -n | tail -n1; }


for preset in "${presets[@]}"; do
  build="build/$preset"
  program="$build/app/quelmire.exe"
  bare="$build/bench/win32_bare_dialog.exe"
  if [ ! -f "$program" ] || [ ! -f "$bare" ]; then
    build_preset "$preset"
  fi
  [ -f "$program" ] && [ -f "$bare" ] || die "$preset: the build has no $program or $bare"
  mkdir -p "$work/$preset"
  "${STRIP[$preset]}" -o "$work/$preset/quelmire.exe" "$program"
  "${STRIP[$preset]}" -o "$work/$preset/win32_bare_dialog.exe" "$bare"
  program="$work/$preset/quelmire.exe"
  bare="$work/$preset/win32_bare_dialog.exe"
  prefix=$(sed -n 's/^QUELMIRE_WINEPREFIX:PATH=//p' "$build/CMakeCache.txt")
  [ -n "$prefix" ] || die "$preset: the build names no Wine prefix"
  export WINEPREFIX=$prefix
  cmake -DQUELMIRE_WINEPREFIX="$prefix" -P cmake/WinePrefix.cmake # the tests' prefix, as they have it
  if [[ " ${wine_prefixes[*]} " != *" $prefix "* ]]; then
    wine_prefixes+=("$prefix")
    wineserver -p # persistent until killed at the end
  fi

  measure "$bare" "Bare dialog" "$preset-bare-warm-up"
  measure "$program" "Quelmire" "$preset-program-warm-up"
  bare_times=()
  program_times=()
  bare_peaks=()
  program_peaks=()
  for ((run = 1; run <= runs; run++)); do
    if ((run % 2)); then
      measure "$bare" "Bare dialog" "$preset-bare-$run"
      bare_times+=("$elapsed_us") bare_peaks+=("$peak_kib")
      measure "$program" "Quelmire" "$preset-program-$run"
      program_times+=("$elapsed_us") program_peaks+=("$peak_kib")
    else
      measure "$program" "Quelmire" "$preset-program-$run"
      program_times+=("$elapsed_us") program_peaks+=("$peak_kib")
      measure "$bare" "Bare dialog" "$preset-bare-$run"
      bare_times+=("$elapsed_us") bare_peaks+=("$peak_kib")
    fi
  done
  bare_median=$(median "${bare_times[@]}")
  program_median=$(median "${program_times[@]}")
  ratio=$(LC_ALL=C awk -v p="$program_median" -v b="$bare_median" 'BEGIN { printf "%.3f", p / b }')
  program_peak=$(largest "${program_peaks[@]}")
  bare_peak=$(largest "${bare_peaks[@]}")
  memory_ratio=$(LC_ALL=C awk -v p="$program_peak" -v b="$bare_peak" 'BEGIN { printf "%.3f", p / b }')
  echo "$preset, $runs runs each, stripped: quelmire.exe median $(ms "$program_median") ms," \
    "peak $((program_peak / 1024)) MiB; bare dialog median $(ms "$bare_median") ms," \
    "peak $((bare_peak / 1024)) MiB; ratios: time ${ratio}x, memory ${memory_ratio}x (target 1.05x)"
done
