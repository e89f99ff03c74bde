#!/usr/bin/env bash
# quelmire-convert's cost a row, both commands, on tables of 10^6 random rows (bench/cli-tables.sh)
# held in a private temporary folder: instructions a row by callgrind (the run on the table less
# the run on its header alone, so that start-up does not count), and rows a second on one core
# (the best of three wall-clock runs pinned with taskset, output to /dev/null), against the floor
# of only reading and writing the same table with the same reader (cli_floor) and against
# `mlr --csv cat`.
#
#   bench/cli-callgrind.sh [ROWS]
#   QUELMIRE_CONVERT=path/to/another/quelmire-convert bench/cli-callgrind.sh   # another build
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/cli-tables.sh"

ensure_packages valgrind gawk miller util-linux
convert=${QUELMIRE_CONVERT:-$ROOT/build/release/cli/quelmire-convert}
floor="$ROOT/build/release/bench/cli_floor"
if [ ! -x "$convert" ] || [ ! -x "$floor" ]; then
  ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev
  (cd "$ROOT" && build_preset release)
fi
make_work cli-callgrind
rows=${1:-1000000}
core=${QUELMIRE_BENCH_CORE:-2}

instructions() {  # INPUT PROGRAM...: the instructions callgrind counts for the whole run
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "${@:2}" <"$1" \
    >/dev/null 2>"$work/valgrind.log"
  sed -n 's/^==[0-9]*== Collected : //p' "$work/valgrind.log"
}

best_seconds() {  # INPUT PROGRAM...: the shortest of three runs, in seconds
  local best="" run start end
  for run in 1 2 3; do
    start=$(date +%s.%N)
    taskset -c "$core" "${@:2}" <"$1" >/dev/null
    end=$(date +%s.%N)
    best=$(awk -v b="$best" -v t="$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" \
      'BEGIN { print (b == "" || t < b) ? t : b }')
  done
  echo "$best"
}

printf '%-22s %-10s %18s %16s\n' program table "instructions a row" "rows a second"
for command in damages parameters; do
  table "$rows" "$command" >"$work/$command.csv"
  table 0 "$command" >"$work/$command-header.csv"
  for program in convert floor mlr; do
    case $program in
      convert) run=("$convert" "$command" --table -) ;;
      floor) run=("$floor") ;;
      mlr) run=(mlr --csv cat) ;;
    esac
    per_row="-"
    if [ "$program" != mlr ]; then
      whole=$(instructions "$work/$command.csv" "${run[@]}")
      empty=$(instructions "$work/$command-header.csv" "${run[@]}")
      per_row=$(awk -v w="${whole//,/}" -v e="${empty//,/}" -v r="$rows" 'BEGIN { printf "%.0f", (w - e) / r }')
    fi
    seconds=$(best_seconds "$work/$command.csv" "${run[@]}")
    rate=$(awk -v s="$seconds" -v r="$rows" 'BEGIN { printf "%.2f M", r / s / 1e6 }')
    name=$program
    [ "$program" = convert ] && name="quelmire-convert $command"
    [ "$program" = mlr ] && name="mlr --csv cat"
    printf '%-22s %-10s %18s %16s\n' "$name" "$command" "$per_row" "$rate"
  done
done
