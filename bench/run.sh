#!/usr/bin/env bash
# Builds Korvalo, the bare Qt Quick baselines and the micro-benchmarks in
# Release (build-bench) and prints every figure beside its goal. Takes about
# eight minutes; the figures are ratios of programs measured in turn in the
# same run, so a busy machine slows both sides alike.
#   bash bench/run.sh [--runs 15] [--cpu-seconds 30] [--cpu-rounds 2] [--verbose]
#                     [--skip-start] [--skip-cpu] [--skip-shown] [--skip-hidden] [--skip-micro]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/fetch-assets.sh
cmake -S bench -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --target korvalo bench_bare_controls bench_bare_ring bench_probe bench_micro bench_write_week
exec /usr/bin/python3 bench/run_bench.py build-bench "$@"
