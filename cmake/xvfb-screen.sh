#!/bin/sh
# A private X screen (Xvfb, no window manager) for the tests under Wine, kept in a folder of the
# build: the tests' fixtures start it before the first test and stop it after the last.
#   xvfb-screen.sh start FOLDER          on the first free display; its number and process in FOLDER
#   xvfb-screen.sh run FOLDER COMMAND... the command with DISPLAY naming that screen
#   xvfb-screen.sh stop FOLDER           the screen ended, if one runs
set -eu
action=$1
folder=$2
shift 2

# Whether the folder names a screen's process that still runs (an ended one that is not yet reaped
# does not count). Sets pid.
running_screen() {
  [ -f "$folder/pid" ] || return 1
  pid=$(cat "$folder/pid")
  [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ] &&
    ! grep -q '^State:[[:space:]]*Z' "/proc/$pid/status" 2>/dev/null
}

case $action in
start)
  "$0" stop "$folder" # one left by an interrupted run
  mkdir -p "$folder"
  rm -f "$folder/display"
  # Its output goes to files, so that CTest does not wait for it as for the test's.
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset \
    3>"$folder/display" >"$folder/xvfb.log" 2>&1 </dev/null &
  echo $! >"$folder/pid"
  tries=0
  until grep -q '^[0-9][0-9]*$' "$folder/display" 2>/dev/null; do
    tries=$((tries + 1))
    if ! running_screen || [ "$tries" -gt 200 ]; then
      echo "Xvfb did not start:" >&2
      cat "$folder/xvfb.log" >&2
      exit 1
    fi
    sleep 0.05
  done
  echo "Xvfb on :$(cat "$folder/display")"
  ;;
run)
  [ -s "$folder/display" ] || {
    echo "no screen started in $folder" >&2
    exit 1
  }
  DISPLAY=":$(cat "$folder/display")" exec "$@"
  ;;
stop)
  if running_screen; then
    kill "$pid"
    tries=0
    while running_screen && [ "$tries" -lt 100 ]; do
      tries=$((tries + 1))
      sleep 0.05
    done
  fi
  rm -f "$folder/pid" "$folder/display"
  ;;
*)
  echo "usage: $0 start|run|stop FOLDER [COMMAND...]" >&2
  exit 2
  ;;
esac
