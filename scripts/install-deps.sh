#!/usr/bin/env bash
# Installs what Korvalo needs to build, run and test on Debian 12, as root.
# Only missing packages are installed, so a second run costs a second or two.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  # Qt 6.4: core, Quick + Controls, D-Bus, Svg, tests
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-svg-dev qt6-qpa-plugins
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qtquick-shapes qml6-module-qttest
  # file dialogs (the Qt Quick one lists folders through the folder model)
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
  # the type descriptions of QtQml (Timer, Connections) and its models, which qmllint reads
  qml6-module-qtqml qml6-module-qtqml-models
  # a real null audio sink for the keep-alive audio tests
  pulseaudio pulseaudio-utils
  # the keep-alive loop's own PulseAudio stream
  libpulse-dev
  # WAVE reader used by the keep-alive clip test
  libsndfile1-dev
  # session buses, stand-in services and accessibility tests
  dbus dbus-bin python3-dbus python3-gi
  xvfb xauth at-spi2-core python3-pyatspi xdotool python3-xlib
  # a school-day morning on any day of the week for the background start test
  faketime
  # fonts: monospaced countdowns and colour emoji
  fonts-noto-mono fonts-noto-color-emoji
  # validators for the installed desktop entry and AppStream metainfo
  appstream desktop-file-utils
  # the shared week's file type, read as the desktop reads it
  shared-mime-info
  # fuzzing (fuzz/): clang with libFuzzer and the sanitizer runtimes, symbolizer
  clang-14 libclang-rt-14-dev llvm-14
  # the calendar export (libical) and the readers its tests import it into
  libical-dev python3-icalendar khal
  # benchmarks (bench/): micro-benchmarks and instruction counts
  libbenchmark-dev valgrind
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing Debian packages (run as root to install): ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Assets from the npm registry (rounded font, icon set) need npm; machines that
# already carry Node.js from elsewhere keep theirs.
if ! command -v npm >/dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm
fi
