#!/usr/bin/env bash
# quelmire-convert's table reader beside the C library libcsv on the same two tables of a million
# rows (cli_bench's BM_ReadOnly*), on one core: installs libcsv-dev, builds cli_bench with it and
# runs the readers' benchmarks, medians of five.
#
#   bench/cli-libcsv.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev libcsv-dev util-linux
cd "$ROOT"
cmake --preset release >/dev/null
cmake --build --preset release -j "$JOBS" --target cli_bench
taskset -c "${QUELMIRE_BENCH_CORE:-2}" build/release/bench/cli_bench \
  --benchmark_filter='BM_ReadOnly' --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
