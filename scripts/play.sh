#!/usr/bin/env bash
# Installs what is missing, builds the release program and starts the game as `mechashift` with
# no arguments does: in a window where there is a display (the splash, then the main menu), and
# where there is none the headless report of level 1 of robot challenge played by the autoplay
# bot. Arguments, when given, go to the program instead
# (e.g. scripts/play.sh play --mode 3 --level 2 --character 4 --autoplay).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target mechashift
exec build/release/src/app/mechashift "$@"
