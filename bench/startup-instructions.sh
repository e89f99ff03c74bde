#!/usr/bin/env bash
# Instructions from a program's first one to its first window map request, counted by callgrind,
# for the calculator beside two plain Qt dialogs: one with the calculator's 24 controls
# (bench/controls_dialog.cpp), which the target is for, and one with three
# (bench/minimal_dialog.cpp), all stripped as the package ships them, under a private Xvfb with no
# window manager and no session bus.
#
#   bench/startup-instructions.sh
#
# Callgrind writes its counts when the program first calls libxcb's xcb_map_window (Qt's request
# to map a window, the same call for both programs), and the program is then ended. The count is
# deterministic to some ten thousand instructions, so one run of each is enough. It reports the
# counts and the ratios, the first beside the target; it asserts nothing and fails only when it
# cannot count.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

ensure_packages xvfb valgrind binutils fonts-dejavu-core

cd "$ROOT"
ensure_program_and_minimal_dialog
WAIT=120  # callgrind runs a program some fifty times slower

die() {
  echo "startup-instructions.sh: $*" >&2
  exit 1
}

make_work startup-instructions
start_xvfb || die "Xvfb did not start"
isolate_x11_session
export DBUS_SESSION_BUS_ADDRESS=disabled:

# Counts one program's instructions to its first map request; sets counted.
count() {
  local who=$1 program=$2
  strip --strip-all -o "$work/$who" "$program"
  valgrind --tool=callgrind --dump-before=xcb_map_window --callgrind-out-file="$work/$who.%p.out" \
    "$work/$who" >"$work/$who.log" 2>&1 &
  local pid=$! deadline=$((SECONDS + WAIT)) dump=""
  until dump=$(ls "$work/$who".*.out.1 2>/dev/null | head -n1) && [ -n "$dump" ] &&
    grep -q '^totals:\|^summary:' "$dump"; do
    kill -0 "$pid" 2>/dev/null || die "$who ended before mapping a window: $(tail -5 "$work/$who.log")"
    [ "$SECONDS" -lt "$deadline" ] || die "$who mapped no window within ${WAIT}s"
    sleep 0.2
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  counted=$(sed -n 's/^\(totals\|summary\): *\([0-9]*\).*/\2/p' "$dump" | head -n1)
  [ -n "$counted" ] || die "no count in $dump"
}

count program "$binary"
program_count=$counted
count controls "$controls"
controls_count=$counted
count minimal "$minimal"
minimal_count=$counted
ratio() { LC_ALL=C awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
millions() { LC_ALL=C awk -v n="$1" 'BEGIN { printf "%.1f", n / 1e6 }'; }
echo "program   instructions to the first window map: $(millions "$program_count") million"
echo "controls  instructions to the first window map: $(millions "$controls_count") million"
echo "minimal   instructions to the first window map: $(millions "$minimal_count") million"
ratio=$(ratio "$program_count" "$controls_count")
verdict=over
LC_ALL=C awk -v r="$ratio" 'BEGIN { exit !(r <= 1.03) }' && verdict=within
echo "program / plain dialog of the same 24 controls: ${ratio}x; target: $verdict 1.03x"
echo "program / plain dialog of three controls: $(ratio "$program_count" "$minimal_count")x" \
  "(the 24 controls' dialog / the three's: $(ratio "$controls_count" "$minimal_count")x, Qt's own cost of the 21 more)"
