#!/usr/bin/env bash
# The checks that need no test run: every tracked C++ file laid out as
# .clang-format says, and every QML file of the app's module clean under
# qmllint. Any finding fails. `lint.sh format` or `lint.sh qml` runs one of
# the two; scripts/test.sh runs both first.
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-all}

if [[ $what == all || $what == format ]]; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
fi
[[ $what == all || $what == qml ]] || exit 0

# qmllint reads the module's types (its own C++ items and the objects the
# screens read by name) from the build tree: configure it and make only what
# the lint target needs, not the program.
cmake --preset asan >/dev/null
if ! lint=$(cmake --build --preset asan --target korvalo_ui_qmllint 2>&1) || grep -q '^Warning' <<<"$lint"; then
  printf '%s\n' "$lint"
  echo "lint: qmllint found problems in the QML above" >&2
  exit 1
fi
