#!/usr/bin/env bash
# Installs what is missing, builds the release program and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target mechashift
exec build/release/src/app/mechashift "$@"
