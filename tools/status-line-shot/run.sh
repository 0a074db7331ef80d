#!/usr/bin/env bash
# Renders docs/screenshots/status-line.png from the real `korvalo --status`
# on a sample Monday at 09:03 (Физика, Каб. 400, from 08:30 for 45 minutes).
#   bash tools/status-line-shot/run.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-tests}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
/usr/bin/python3 - "$home" <<'PY'
import datetime, sys
sys.path.insert(0, "tests/e2e")
import stored_week as s
bell = datetime.datetime(2026, 9, 1, 8, 30, tzinfo=datetime.timezone(datetime.timedelta(hours=3))).timestamp()
s.write(sys.argv[1], bell, {0: [s.item("LESSON", "Физика", "Каб. 400", 45), s.item("BREAK", "Перемена", None, 10)]})
PY
c++ -std=c++20 -fPIC tools/status-line-shot/main.cpp -o "$home/shot" $(pkg-config --cflags --libs Qt6Gui)
TZ=Europe/Moscow XDG_CONFIG_HOME="$home" ASAN_OPTIONS=detect_leaks=0 \
  "$build/src/program/korvalo" --status --format waybar --now 2026-12-14T09:03:00 |
  QT_QPA_PLATFORM=offscreen "$home/shot" docs/screenshots/status-line.png
