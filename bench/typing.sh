#!/usr/bin/env bash
# How fast typed keys reach the calculator's digits-only Param field beside a plain Qt line edit
# (bench/minimal_dialog.cpp, the same Qt and compiler flags), under a private Xvfb with no window
# manager.
#
#   bench/typing.sh [ROUNDS] [--load]   (default 10 rounds of each)
#
# Both programs run for the whole bench. Each round clears the field, puts a marker of its own in
# the clipboard, reads bash's EPOCHREALTIME, types 1,000 digits with `xdotool type --delay 0`
# (full speed), then Ctrl+A and Ctrl+C, and waits until the clipboard holds the field's text,
# which it checks is the 1,000 digits in order. The figure is the time from the first key to the
# copy: the keys reach the program behind one another, so the copy comes once every digit has
# been taken. It includes xdotool's own pace, which is the same for both. The rounds are
# interleaved with the order alternating (A B B A ...), so that a change in the machine's load
# falls on both alike.
#
# With --load, the X server and both programs are kept to two processors, each kept busy by a
# busy loop, as on a loaded two-core machine.
#
# It reports the medians, the ratio calculator / plain edit and compares it with the target (at
# most 1.2); it asserts nothing. It fails only when it cannot measure.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

rounds=10
load=0
for arg in "$@"; do
  case $arg in
    --load) load=1 ;;
    *)
      if ! [[ "$arg" =~ ^[1-9][0-9]*$ ]]; then
        echo "usage: $0 [ROUNDS] [--load]   (ROUNDS a positive number, default 10)" >&2
        exit 2
      fi
      rounds=$arg
      ;;
  esac
done

ensure_packages xvfb xdotool xclip x11-utils fonts-dejavu-core

cd "$ROOT"
ensure_program_and_minimal_dialog

WAIT=30 # seconds allowed for anything the X server or the programs do

die() {
  echo "typing.sh: $*" >&2
  exit 1
}

make_work typing-bench
start_xvfb || die "Xvfb did not start"
isolate_x11_session

pin=()
if [ "$load" -eq 1 ]; then
  cpus=$(taskset -c -p $$ | sed 's/.*: //' | tr ',' '\n' | sed 's/-.*//' | head -n2 | paste -sd,)
  taskset -c -p "$cpus" "$xvfb_pid" >/dev/null
  pin=(taskset -c "$cpus")
  for cpu in ${cpus//,/ }; do
    taskset -c "$cpu" bash -c 'while :; do :; done' &
    at_exit "stop_pid $!"
  done
fi

declare -A PID WINDOW
at_exit 'for who in "${!PID[@]}"; do stop_pid "${PID[$who]}"; done'
start_subject() {
  local who=$1 program=$2 title=$3
  "${pin[@]}" "$program" >"$work/$who.log" 2>&1 &
  PID[$who]=$!
  WINDOW[$who]=$(timeout "$WAIT" xdotool search --sync --onlyvisible --name "^$title\$" \
    2>/dev/null | head -n1) || true
  [ -n "${WINDOW[$who]}" ] || die "no window titled $title appeared within ${WAIT}s"
}
start_subject program "$binary" Quelmire
start_subject minimal "$minimal" "Minimal dialog"

# The calculator opens with the focus on OK; Param is two Tabs on. The plain edit has the focus.
xdotool windowfocus --sync "${WINDOW[program]}"
xdotool key Tab Tab

clipboard() { timeout 3 xclip -o -selection clipboard 2>/dev/null; }

thousand=""
for ((i = 0; i < 100; i++)); do thousand+=1234567890; done

# Types the thousand digits into the focused field of a subject and sets elapsed_us.
type_round() {
  local who=$1 marker="typing.sh marker $$ $RANDOM$RANDOM" start end text
  xdotool windowfocus --sync "${WINDOW[$who]}"
  xdotool key ctrl+a BackSpace
  printf '%s' "$marker" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
  local owner=$!
  local deadline=$((SECONDS + WAIT))
  until [ "$(clipboard)" = "$marker" ]; do
    [ "$SECONDS" -lt "$deadline" ] || die "the clipboard did not take the marker"
    sleep 0.02
  done
  start=$EPOCHREALTIME
  xdotool type --delay 0 "$thousand"
  xdotool key ctrl+a ctrl+c
  while :; do
    text=$(clipboard) || text=$marker
    [ "$text" != "$marker" ] && break
    [ "$SECONDS" -lt "$deadline" ] || die "$who: nothing was copied within ${WAIT}s"
    sleep 0.01
  done
  end=$EPOCHREALTIME
  stop_pid "$owner"
  [ "$text" = "$thousand" ] || die "$who: the field read ${#text} characters, not the 1,000 digits"
  elapsed_us=$((10#${end//[!0-9]/} - 10#${start//[!0-9]/}))
}

NAMES=(program minimal)
declare -A TIMES
type_round program # warm-up, not counted
type_round minimal
for ((run = 1; run <= rounds; run++)); do
  order=("${NAMES[@]}")
  [ $((run % 2)) -eq 0 ] && order=("${NAMES[1]}" "${NAMES[0]}")
  for who in "${order[@]}"; do
    type_round "$who"
    TIMES[$who]+="$elapsed_us "
  done
done

declare -A MEDIAN
for who in "${NAMES[@]}"; do
  MEDIAN[$who]=$(median ${TIMES[$who]})
  sorted=$(tr ' ' '\n' <<<"${TIMES[$who]}" | grep . | sort -n)
  printf '%-8s 1,000 digits typed to copied over %d rounds: median %s ms, min %s ms, max %s ms\n' \
    "$who" "$rounds" "$(ms "${MEDIAN[$who]}")" "$(ms "$(head -n1 <<<"$sorted")")" \
    "$(ms "$(tail -n1 <<<"$sorted")")"
done
ratio=$(LC_ALL=C awk -v a="${MEDIAN[program]}" -v b="${MEDIAN[minimal]}" 'BEGIN { printf "%.3f", a / b }')
within=over
LC_ALL=C awk -v r="$ratio" 'BEGIN { exit !(r <= 1.2) }' && within=within
echo "calculator / plain edit$([ "$load" -eq 1 ] && echo ' (under load)'): ${ratio}x (median to median); target: $within 1.2x"
