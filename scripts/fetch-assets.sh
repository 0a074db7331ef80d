#!/usr/bin/env bash
# Brings the fonts and icons the UI draws with from the npm registry, pinned by
# package-lock.json, into third_party/node_modules. Nothing to do when present.
set -euo pipefail
cd "$(dirname "$0")/../third_party"
if [[ -f package-lock.json && ! -d node_modules ]]; then
  npm ci --no-audit --no-fund --ignore-scripts --loglevel=error
fi
