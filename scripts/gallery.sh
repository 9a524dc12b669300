#!/usr/bin/env bash
# Writes the gallery into OUT_DIR: 1280 x 720 screenshots, taken in the window under Xvfb, of
# the menu, of level 1 of every mode, of every character's robot in each of its forms, and of
# each conversion halfway through, and of every other model on the same stand (showroom scenes
# made by tools/make_gallery_scenes.py).
# Builds the release program first.
#   scripts/gallery.sh OUT_DIR        (GALLERY_JOBS=N runs N shots at a time; default 4)
set -euo pipefail
if [ "$#" -ne 1 ]; then
  echo "usage: scripts/gallery.sh OUT_DIR" >&2
  exit 2
fi
out=$1
cd "$(dirname "$0")/.."
command -v xvfb-run >/dev/null || { echo "gallery: xvfb-run is missing (scripts/setup.sh installs it)" >&2; exit 1; }
cmake --preset release >/dev/null
cmake --build --preset release --target mechashift >/dev/null
mkdir -p "$out"
out=$(cd "$out" && pwd)
program=$PWD/build/release/src/app/mechashift
scenes=$(mktemp -d)
trap 'rm -rf "$scenes"' EXIT
python3 tools/make_gallery_scenes.py "$scenes" >/dev/null

# One shot: NAME FRAMES ARGS... ; a failed shot is reported and the gallery goes on.
shot() {
  local name=$1 frames=$2
  shift 2
  if xvfb-run -a -s "-screen 0 1280x720x24" "$program" "$@" --screenshot "$out/$name.png" \
      --frames "$frames" >"$out/$name.log" 2>&1; then
    rm -f "$out/$name.log"
    echo "gallery: $name.png"
  else
    echo "gallery: $name failed (see $name.log)" >&2
  fi
}
export -f shot
export out program

{
  # The menu: the splash, then the menu with its 3D backdrop (5 s in).
  echo "menu 300"
  # Level 1 of every mode with character 1, once the intro camera has handed over (6 s in).
  for mode in 1 2 3 4 5 6; do
    echo "mode_$mode 360 play --mode $mode --level 1 --character 1"
  done
  # Each character's forms and conversions, and every other model, in the showroom.
  while read -r scene frames name; do
    echo "$name $frames play --mode 2 --level 1 --character 1 --scene $scene"
  done <"$scenes/shots.txt"
} | xargs -P "${GALLERY_JOBS:-4}" -L 1 bash -c 'shot "$@"' _
count=$(find "$out" -name '*.png' | wc -l)
echo "gallery: $count pictures in $out"
