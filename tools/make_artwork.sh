#!/usr/bin/env bash
# Renders the hand-drawn artwork to the committed PNGs and checks them:
#   assets/app/pinmarq.svg      -> assets/app/pinmarq-48.png, -128.png, -256.png (application icon)
#   assets/splash/splash.svg    -> assets/splash/splash.png, 350 x 300 (info window picture)
# The info window writes its version in amber (#FFB700) into the splash picture's lower-left corner,
# so the check insists that this corner stays dark enough for that text to read.
# Needs rsvg-convert (librsvg2-bin), ImageMagick, and DejaVu Sans Bold (fonts-dejavu-core) for the
# name on the splash picture. "--check" only checks the committed PNGs.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--check" ]; then
  for size in 48 128 256; do
    rsvg-convert -w "$size" -h "$size" assets/app/pinmarq.svg -o "assets/app/pinmarq-$size.png"
  done
  rsvg-convert -w 350 -h 300 assets/splash/splash.svg -o assets/splash/splash.png
fi

status=0
expect_size() {
  local got
  got=$(identify -format '%wx%h' "$1")
  if [ "$got" != "$2" ]; then
    echo "$1: $got, expected $2" >&2
    status=1
  fi
}
for size in 48 128 256; do
  expect_size "assets/app/pinmarq-$size.png" "${size}x$size"
done
expect_size assets/splash/splash.png 350x300

# Highest relative luminance (WCAG: linear RGB, Rec. 709 weights) in an image or part of one.
max_luminance() {
  convert "$@" -colorspace RGB -channel R -fx '0.2126*r+0.7152*g+0.0722*b' -separate \
    -format '%[fx:maxima]' info:
}
amber=$(max_luminance xc:'#FFB700')
corner=$(max_luminance assets/splash/splash.png -crop 182x31+19+265 +repage)
ratio=$(awk -v a="$amber" -v c="$corner" 'BEGIN { printf "%.1f", (a + 0.05) / (c + 0.05) }')
echo "contrast of the amber version text against the splash picture's corner: $ratio:1"
# 4.5:1 is what normal-size text needs to be readable.
if ! awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }'; then
  echo "assets/splash/splash.png: the version corner (x 19..200, y 265..295) is too light" >&2
  status=1
fi
exit $status
