#!/usr/bin/env bash
# Installs what is missing, builds Korvalo with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings as errors) and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/fetch-assets.sh
# The asan presets (CMakePresets.json): build-tests, Debug, sanitizers,
# warnings as errors, the tests run two at a time with the sanitizer options
# below, which stay exported for the fuzz runs after them too.
cmake --preset asan >/dev/null
cmake --build --preset asan

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --preset asan

# As a distribution builds and tests a package: optimized, with the tests,
# warnings as errors. Everything is built, so code only an optimizer rejects
# shows; the core's unit tests run (ctest -L core: model, export, tracking),
# and the quit cases against the Release binary, where a teardown fault shows
# that the sanitizer build's timing may hide. The whole suite runs once, above.
cmake --preset release-tests >/dev/null
cmake --build --preset release-tests
ctest --preset release-tests
ctest --test-dir build-reltests -R '^e2e_quit$' --output-on-failure

# The stored week's and the live status's readers under libFuzzer: the seed
# corpus, then half a minute of new inputs each (clang, a tree of its own).
bash fuzz/run.sh 30

