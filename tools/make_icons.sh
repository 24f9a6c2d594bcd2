#!/usr/bin/env bash
# Regenerates the button icons in assets/icons from the Material Icons "baseline" (filled) SVGs of
# the npm package @material-design-icons/svg (Apache-2.0): the SVG sources, and black PNGs of
# 18 x 18 for scale 1 and 36 x 36 ("@2x") for scale 2. Needs npm and rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
version=0.14.15
names=(check_box_outline_blank check_box compare_arrows clear_all delete file_copy save send
       folder_open edit update sort_by_alpha help info fiber_new)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "@material-design-icons/svg@$version" >/dev/null && tar xzf ./*.tgz)
out=assets/icons
mkdir -p "$out"
cp "$work/package/LICENSE" "$out/LICENSE"
for n in "${names[@]}"; do
  base="baseline_${n}_black"
  cp "$work/package/filled/$n.svg" "$out/$base.svg"
  rsvg-convert -w 18 -h 18 "$out/$base.svg" -o "$out/$base.png"
  rsvg-convert -w 36 -h 36 "$out/$base.svg" -o "$out/$base@2x.png"
done
