#!/usr/bin/env bash
# Peak memory and rows a second of the real quelmire-convert on tables of random effects piped
# through it, 1 and 10 million rows by default, both commands, output to /dev/null. The rows are
# made by awk as the program reads them, so nothing is held on disk or in memory beside the
# program's own buffers; the figure is the "Maximum resident set size" of /usr/bin/time -v.
#
#   bench/cli-memory.sh [ROWS...]
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

ensure_packages time gawk
binary="$ROOT/build/release/cli/quelmire-convert"
if [ ! -x "$binary" ]; then
  ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev
  (cd "$ROOT" && build_preset release)
fi
make_work cli-memory

sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000000 10000000)

source "$(dirname "${BASH_SOURCE[0]}")/cli-tables.sh"

printf '%-10s %10s %14s %16s\n' command rows "peak RSS KiB" "wall, with awk"
for rows in "${sizes[@]}"; do
  for command in damages parameters; do
    table "$rows" "$command" |
      LC_ALL=C /usr/bin/time -v -o "$work/time" "$binary" "$command" - >/dev/null
    rss=$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$work/time")
    elapsed=$(sed -n 's/^\s*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time")
    printf '%-10s %10s %14s %16s\n' "$command" "$rows" "$rss" "$elapsed"
  done
done
