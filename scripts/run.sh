#!/usr/bin/env bash
# Installs what is missing, builds Korvalo (Release) and starts it.
# Without a display it renders the main window offscreen into a PNG instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/fetch-assets.sh
# The release presets (CMakePresets.json): build-release, no tests, the program only.
cmake --preset release >/dev/null
cmake --build --preset release

app=build-release/src/program/korvalo
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$app" "$@"
fi

png="${TMPDIR:-/tmp}/korvalo-main-window.png"
echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set): rendering the main window offscreen instead."
"$app" -platform offscreen --screenshot "$png" "$@"
echo "Main window rendered to $png"
