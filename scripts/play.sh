#!/usr/bin/env bash
# Installs what is missing, builds the release program and starts the game: level 1 of robot
# challenge with character 1, played headless by the autoplay bot. Arguments, when given, go to
# the program instead (e.g. scripts/play.sh play --mode 3 --level 2 --character 4 --autoplay).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target mechashift
if [ "$#" -eq 0 ]; then
  set -- play --mode 2 --level 1 --character 1 --autoplay
fi
exec build/release/src/app/mechashift "$@"
