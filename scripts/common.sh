# Shared by the set-up scripts: installing what is missing from Debian's packages, and building.
# Sourced, not run.

set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Runs apt-get as root, with no questions and only its errors shown. Another program may hold the
# package manager's lock for a while (a desktop's updater, another install): then it says so once
# and waits, up to $APT_LOCK_WAIT seconds (default 300), through apt's DPkg::Lock::Timeout for
# dpkg's locks and by trying again for the package lists' lock, which that option does not cover.
apt_get() {
  local deadline=$((SECONDS + ${APT_LOCK_WAIT:-300})) errors status said=""
  errors=$(mktemp)
  while :; do
    status=0
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -q \
      -o DPkg::Lock::Timeout=$((deadline > SECONDS ? deadline - SECONDS : 0)) "$@" 2>"$errors" |
      awk -v wait="${APT_LOCK_WAIT:-300}" '
        /^Waiting for cache lock: / && !said {
          sub(/^Waiting for cache lock: /, ""); sub(/\.\.\.$/, "")
          printf "Waiting up to %s s for the package manager: %s\n", wait, $0 > "/dev/stderr"
          fflush("/dev/stderr"); said = 1
        }' || status=$?
    if [ "$status" -ne 0 ] && grep -q '^E: Could not get lock' "$errors" && [ "$SECONDS" -lt "$deadline" ]; then
      if [ -z "$said" ]; then
        echo "Waiting up to ${APT_LOCK_WAIT:-300} s for the package manager: $(sed -n 's/^E: //p' "$errors" | head -n1)" >&2
        said=1
      fi
      sleep 1
      continue
    fi
    cat "$errors" >&2
    rm -f "$errors"
    return "$status"
  done
}

# Installs those of the named Debian packages that are not installed yet.
ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  apt_get update
  apt_get install -y --no-install-recommends "${missing[@]}"
}

# What building the program needs, with a font for the window to lay its text out in, libxcb for
# the X11 side of the keyboard handling, Qt's Wayland plugin for running it natively in a
# Wayland session, and Qt's SVG image plug-in, which draws the icon above its drawn sizes (the
# icon theme's, the About box's at a high scale).
BUILD_PACKAGES=(build-essential cmake ninja-build qt6-base-dev qt6-qpa-plugins qt6-wayland libgl-dev
  libxcb1-dev fonts-dejavu-core libqt6svg6)

# What the WebAssembly build and its tests need: Debian's emscripten (with its Node and acorn), a
# compiler for the build machine, librsvg's converter for the manifest's icons, GoogleTest's sources,
# and the browser with a font for the page.
WASM_PACKAGES=(emscripten cmake ninja-build build-essential googletest librsvg2-bin chromium
  fonts-dejavu-core)

# npm, unless the installed Node brings its own (as NodeSource's does, which conflicts with
# Debian's npm package).
ensure_npm() {
  command -v npm >/dev/null || ensure_packages npm
}

# puppeteer-core and what it needs, from tests/web's lock file, into DIR/node_modules; again only
# when the lock file has changed.
install_web_test_packages() {
  local dir=$1
  mkdir -p "$dir"
  if ! cmp -s "$ROOT/tests/web/package-lock.json" "$dir/package-lock.json" || [ ! -d "$dir/node_modules" ]; then
    cp "$ROOT/tests/web/package.json" "$ROOT/tests/web/package-lock.json" "$dir/"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

# Filters a Ninja build's output on its way to the terminal: the "[done/total] what" lines become
# one line of progress (rewritten in place on a terminal, every tenth of the way elsewhere), and
# everything else, the compiler's warnings and errors and Ninja's own words, passes unchanged.
# Fails when the build does (set -o pipefail).
build_progress() {
  local tty=0
  [ -t 1 ] && tty=1
  LC_ALL=C awk -v tty="$tty" '
    /^\[[0-9]+\/[0-9]+\] / {
      split(substr($1, 2, length($1) - 2), n, "/")
      step = int(10 * n[1] / n[2])
      if (tty) { printf "\r  %d of %d steps", n[1], n[2]; fflush(); open = 1 }
      else if (step > shown || n[1] == n[2]) { printf "  %d of %d steps\n", n[1], n[2]; shown = step }
      next
    }
    { if (open) { printf "\n"; open = 0 } print; fflush() }
    END { if (open) printf "\n" }'
}

# Configures and builds one preset.
build_preset() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$JOBS"
}

# ---- Clean-up at exit

_at_exit=()
_run_at_exit() {
  local i
  for ((i = ${#_at_exit[@]} - 1; i >= 0; i--)); do
    eval "${_at_exit[$i]}" || true
  done
}

# Runs the shell code when the script exits, the latest registered first. The code is evaluated
# then, so it sees the variables' values at exit: at_exit 'stop_pid "$app_pid"'.
at_exit() {
  if [ ${#_at_exit[@]} -eq 0 ]; then
    trap _run_at_exit EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
  fi
  _at_exit+=("$1")
}

# Ends a background process of this script and reaps it; nothing for an empty pid.
stop_pid() {
  [ -n "${1:-}" ] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# Makes a scratch folder, removed at exit, and names it in $work.
make_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  at_exit "rm -rf $(printf '%q' "$work")"
}

# The Wine prefixes whose servers a script has started (append to it); at_exit stop_wine_servers
# ends them.
wine_prefixes=()
stop_wine_servers() {
  local prefix
  for prefix in "${wine_prefixes[@]}"; do
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  done
}

# ---- Checks: a PASS or FAIL line each, and a summary

passed=0
failed=0
pass() {
  echo "PASS: $*"
  passed=$((passed + 1))
}
fail() {
  echo "FAIL: $*"
  failed=$((failed + 1))
}

# Prints the script's count of checks passed and failed, and fails if any failed.
summary() {
  echo "$(basename "$0"): $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

# Ends the run at once after a failure that leaves nothing further to check: the failure, what the
# script's own show_logs prints (if it has one), and the summary.
give_up() {
  fail "$*"
  if declare -F show_logs >/dev/null; then show_logs; fi
  summary || true
  exit 1
}

# ---- Displays

# What the program and scripts/start print, alone, when neither window system has a display to
# open a window on: the program's own line, read from the Qt backend's source, where it is written
# once as a string literal in pieces.
NO_DISPLAY_MESSAGE=$(sed -n '/^const char kNoDisplayMessage\[\] =/,/;$/{/"/{s/^[^"]*"//;s/"[^"]*$//;p}}' \
  "$ROOT/platform/backends/qt/environment.cpp" | tr -d '\n')
if [ -z "$NO_DISPLAY_MESSAGE" ]; then
  echo "common.sh: no kNoDisplayMessage in platform/backends/qt/environment.cpp" >&2
  exit 1
fi

# Whether the environment names a display a window could open on, as far as the shell can tell:
# a local X server's or the Wayland compositor's socket file, or a display on another host. This
# is scripts/start's look before building anything; the program's own answer is Qt's attempt.
# A platform asked for by name (QT_QPA_PLATFORM) is left to the program, which names what is
# missing for it.
display_named() {
  [ -n "${QT_QPA_PLATFORM:-}" ] && return 0
  local display=${DISPLAY:-}
  if [[ "$display" == *:* ]]; then
    local host=${display%:*} number=${display##*:}
    host=${host#unix/}
    number=${number%%.*}
    if [ -n "$host" ] && [ "$host" != unix ]; then return 0; fi
    [ -S "/tmp/.X11-unix/X$number" ] && return 0
  fi
  [ -n "${WAYLAND_SOCKET:-}" ] && return 0
  local wayland=${WAYLAND_DISPLAY:-wayland-0}
  case "$wayland" in
    /*) [ -S "$wayland" ] ;;
    *) [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -S "$XDG_RUNTIME_DIR/$wayland" ] ;;
  esac
}

# Starts a private Xvfb on the first free display, with no window manager, in $work/screen
# (make_work first), and stops it at exit: the screen the CTest fixtures start for the tests under
# Wine (cmake/xvfb-screen.sh). Sets xvfb_pid and exports DISPLAY. Waits up to 10 seconds; on
# failure prints the server's log and returns 1.
start_xvfb() {
  local screen="$work/screen" starter="$ROOT/cmake/xvfb-screen.sh"
  at_exit "sh $(printf '%q' "$starter") stop $(printf '%q' "$screen")"
  sh "$starter" start "$screen" >/dev/null || return 1
  xvfb_pid=$(cat "$screen/pid")
  export DISPLAY=":$(cat "$screen/display")"
}

# Starts one xev for the rest of the script that reports the root window's substructure (a window
# mapped) and property events on descriptor 4, a few lines an event, and waits until it listens:
# a property set here comes back. Sets xev_pid. A measurement then waits on the X connection
# instead of polling, and takes no processor time from the program while it starts.
start_map_listener() {
  exec 4< <(exec stdbuf -oL xev -root -event substructure -event property 2>/dev/null)
  xev_pid=$!
  at_exit 'stop_pid "$xev_pid"'
  local deadline=$((SECONDS + ${WAIT:-10})) line
  until
    xprop -root -f QUELMIRE_BENCH 8s -set QUELMIRE_BENCH ready
    line=""
    while IFS= read -r -t 0.2 -u 4 line && [[ "$line" != PropertyNotify* ]]; do :; done
    [[ "$line" == PropertyNotify* ]]
  do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "xev did not start listening" >&2
      return 1
    fi
  done
}

# After a launch at $1 (an EPOCHREALTIME reading), waits on the map listener for a window titled
# $2 to be mapped. Sets mapped_window and elapsed_us, the microseconds from the launch to the
# mapping. Returns 1 when the listener stops or nothing is mapped within $WAIT seconds.
await_mapped_window() {
  local start=$1 title=$2 line end
  while :; do
    IFS= read -r -t "${WAIT:-10}" -u 4 line || return 1
    [[ "$line" == MapNotify* ]] || continue
    end=$EPOCHREALTIME
    IFS= read -r -t "${WAIT:-10}" -u 4 line || return 1
    mapped_window=$(sed -n 's/.* window \(0x[0-9a-f]*\),.*/\1/p' <<<"$line")
    [ "$(xprop -id "$mapped_window" WM_NAME 2>/dev/null)" = "WM_NAME(STRING) = \"$title\"" ] && break
  done
  # The clock's text has a locale's decimal separator: keep the digits, microseconds since the epoch.
  elapsed_us=$((10#${end//[!0-9]/} - 10#${start//[!0-9]/}))
}

# The median of the numbers given, and microseconds as milliseconds: for the benchmarks' reports.
median() {
  printf '%s\n' "$@" | grep . | sort -n | LC_ALL=C awk '{ v[NR] = $1 } END {
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ms() { LC_ALL=C awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }

# Keeps the desktop's settings from the program: X11, no input method, no scaling, and a runtime
# directory of its own in $work.
isolate_x11_session() {
  export QT_QPA_PLATFORM=xcb
  unset WAYLAND_DISPLAY WAYLAND_SOCKET QT_IM_MODULE XMODIFIERS GTK_IM_MODULE QT_SCALE_FACTOR \
    QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

# A copy of the program in $work for which Qt has no Wayland plugin, as where qt6-wayland is not
# installed: a qt.conf beside it points Qt at a plugin folder of links to the installed plugins,
# the Wayland ones left out. Names it in $binary_without_wayland (ensure_program first).
make_program_without_wayland() {
  local platforms plugins="$work/plugins-without-wayland" entry
  platforms=$(dpkg-query -S '*/qt6/plugins/platforms/libqxcb.so' | sed -n '1s/^[^ ]* //p')
  platforms=$(dirname "${platforms:?no X11 platform plugin of Qt 6 installed}")
  mkdir -p "$plugins/platforms" "$work/without-wayland"
  for entry in "$(dirname "$platforms")"/*; do
    [ "$entry" = "$platforms" ] || ln -s "$entry" "$plugins/"
  done
  for entry in "$platforms"/*; do
    [[ "$(basename "$entry")" == libqwayland* ]] || ln -s "$entry" "$plugins/platforms/"
  done
  binary_without_wayland="$work/without-wayland/quelmire"
  cp "$binary" "$binary_without_wayland"
  printf '[Paths]\nPlugins=%s\n' "$plugins" >"$work/without-wayland/qt.conf"
}

# Builds the release program and the plain Qt dialogs that the benchmarks measure it against (one
# with three controls, one with the calculator's 24), if any is not there yet, and names them in
# $binary, $minimal and $controls.
ensure_program_and_minimal_dialog() {
  ensure_program
  minimal="$ROOT/build/release/bench/minimal_dialog"
  controls="$ROOT/build/release/bench/controls_dialog"
  if [ ! -x "$minimal" ] || [ ! -x "$controls" ]; then
    (cd "$ROOT" && build_preset release)
  fi
}

# Builds the release program if it is not there yet, and names it in $binary.
ensure_program() {
  binary="$ROOT/build/release/app/quelmire"
  if [ ! -x "$binary" ]; then
    ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev
    (cd "$ROOT" && build_preset release)
  fi
}
