#!/usr/bin/env bash
# Installs what is missing and runs the whole test suite, the quickest verdict
# first: the optimized build with the core's unit tests (a compile error or a
# broken rule of the core shows within minutes), then everything under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the quit cases on the
# optimized binary and the fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/fetch-assets.sh

# Every C++ file laid out as .clang-format says and the app's QML clean under
# qmllint, before any build: the lint needs only the module's type descriptions.
bash scripts/lint.sh

# As a distribution builds and tests a package: optimized, with the tests,
# warnings as errors. Everything is built, so code only an optimizer rejects
# shows; the core's unit tests run (ctest -L core: model, export, tracking).
# The whole suite runs once, below.
cmake --preset release-tests >/dev/null
cmake --build --preset release-tests
ctest --preset release-tests

# The asan presets (CMakePresets.json): build-tests, Debug, sanitizers,
# warnings as errors, the whole suite with the sanitizer options below, which
# stay exported for the fuzz runs after it too.
cmake --preset asan >/dev/null
cmake --build --preset asan

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --preset asan

# The quit cases against the Release binary, where a teardown fault shows that
# the sanitizer build's timing may hide.
ctest --test-dir build-reltests -R '^e2e_quit$' --output-on-failure

# The stored week's and the live status's readers under libFuzzer: the seed
# corpus, then half a minute of new inputs each (clang, a tree of its own).
bash fuzz/run.sh 30

