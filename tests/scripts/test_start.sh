#!/usr/bin/env bash
# scripts/start against a stand-in for cmake that records how it is called and plays a build's
# output back: the build asks for the program's target alone, Ninja's hundred step lines shrink
# to a few lines of progress while the compiler's warning still shows, and a failed build stops
# the script, with Ninja's error shown and no program started.
#   test_start.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/test-start.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# The stand-in: configuring does nothing; building prints STEPS step lines, a warning after the
# fifth, and when FAIL is set, Ninja's words for a failed step, and then fails.
cat >"$work/bin/cmake" <<'STANDIN'
#!/usr/bin/env bash
echo "$*" >>"$CALLS"
[ "$1" = --build ] || exit 0
for ((i = 1; i <= STEPS; i++)); do
  echo "[$i/$STEPS] Building CXX object part$i.cpp.o"
  [ "$i" -ne 5 ] || echo "part5.cpp:1:2: warning: unused variable 'x'"
done
if [ -n "${FAIL:-}" ]; then
  echo "FAILED: app/quelmire"
  echo "ninja: build stopped: subcommand failed."
  exit 1
fi
STANDIN
chmod +x "$work/bin/cmake"

failures=0
check() {  # what, condition...
  local what=$1
  shift
  if "$@"; then echo "PASS: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}

# The program is asked for a platform Qt does not have, so that once started it ends at once,
# with its one line naming that platform.
run_start() {  # name, environment assignments...
  local name=$1
  shift
  : >"$work/$name.calls"
  status=0
  env PATH="$work/bin:$PATH" CALLS="$work/$name.calls" QT_QPA_PLATFORM=quelmire-none "$@" \
    "$source_dir/scripts/start" >"$work/$name.out" 2>&1 </dev/null || status=$?
  builds=$(grep -c '^--build' "$work/$name.calls" || true)
  progress=$(grep -c 'of 100 steps' "$work/$name.out" || true)
}

run_start good STEPS=100
check "one build, of the target quelmire alone: $(grep '^--build' "$work/good.calls" || true)" \
  test "$builds" -eq 1 -a -n "$(grep -E '^--build .*--target quelmire$' "$work/good.calls" || true)"
check "100 steps shown as $progress lines of progress, none of Ninja's own" \
  test "$progress" -ge 1 -a "$progress" -le 11 -a -z "$(grep -F 'Building CXX' "$work/good.out" || true)"
check "the compiler's warning passes" grep -qF "part5.cpp:1:2: warning: unused variable 'x'" "$work/good.out"
check "the program started after the build (its line names the platform)" \
  grep -q 'quelmire-none' "$work/good.out"

run_start failed STEPS=100 FAIL=1
check "a failed build fails the script (status $status)" test "$status" -ne 0
check "a failed build shows Ninja's error" grep -qF 'FAILED: app/quelmire' "$work/failed.out"
check "a failed build starts no program" test -z "$(grep 'quelmire-none' "$work/failed.out" || true)"

if [ "$failures" -ne 0 ]; then
  echo "--- output of the good run:"; cat "$work/good.out"
  echo "--- output of the failed run:"; cat "$work/failed.out"
  exit 1
fi
