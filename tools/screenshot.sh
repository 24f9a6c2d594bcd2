#!/usr/bin/env bash
# Takes docs/window.png: the window under Xvfb, on a screen with room for the map, with the example
# download on the input side and the example OV2 file on the POI side. Needs xvfb-run and
# ImageMagick's import.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p docs
xvfb-run -a -s "-screen 0 1400x800x24" bash -c '
  LC_ALL=C.UTF-8 build/bench/window_open --linger 4 examples/mydrive-account.gz examples/favourites.ov2 >/dev/null 2>&1 &
  sleep 3
  import -window root /tmp/pinmarq-screen.png
  wait'
# The window is centred on the screen; keep it and a small margin.
convert /tmp/pinmarq-screen.png -trim +repage -bordercolor white -border 0 docs/window.png
rm -f /tmp/pinmarq-screen.png
