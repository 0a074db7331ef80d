#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and gives each a bounded run, both
# at once: first every seed in fuzz/corpus/<target>/, then new inputs for
# SECONDS seconds. Prints one line per target; fails on a crash, leak,
# undefined behaviour or broken round trip, leaving the input that caused it
# in build-fuzz/artifacts/.
#
#   bash fuzz/run.sh [SECONDS per target, default 30]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
build=build-fuzz
cxx=${KORVALO_FUZZ_CXX:-clang++-14}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
  -DKORVALO_FUZZ=ON -DKORVALO_WERROR=ON >/dev/null
cmake --build "$build" --target fuzz_schedule_json fuzz_vantik_attributes_json

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
if [[ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi
mkdir -p "$build/artifacts"

# One target's run; its verdict goes to $build/<target>.verdict.
fuzz_one() {
  local target=$1
  # New inputs go to a scratch folder, so the committed seeds stay as written.
  local work="$build/corpus/$target"
  rm -rf "$work"
  mkdir -p "$work"
  local log="$build/$target.log"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
      -dict="fuzz/$target.dict" -artifact_prefix="$build/artifacts/$target-" \
      "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
    { tail -n 60 "$log"
      echo "fuzz: $target FAILED (log: $log, input in $build/artifacts/)"; } >"$build/$target.verdict"
    return 1
  fi
  local runs seeds coverage
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  seeds=$(find "fuzz/corpus/$target" -type f | wc -l)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  echo "fuzz: $target passed: $runs inputs in ${seconds} s ($seeds seeds, ${coverage:-?} edges covered, 0 crashes)" \
    >"$build/$target.verdict"
}

# The targets share nothing, so they run side by side, each on a core of its own.
targets=(fuzz_schedule_json fuzz_vantik_attributes_json)
pids=()
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    cat "$build/${targets[$i]}.verdict"
  else
    cat "$build/${targets[$i]}.verdict" >&2
    failed=1
  fi
done
exit "$failed"
