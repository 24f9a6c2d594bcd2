#!/usr/bin/env bash
# Makes the committed seed corpora of the fuzz targets from the examples (fuzz/corpus/TARGET/).
set -euo pipefail
cd "$(dirname "$0")/.."
out=fuzz/corpus
rm -rf "$out"
mkdir -p "$out"/{ov2,gpx,dump,roundtrip}
cp examples/favourites.ov2 "$out/ov2/favourites"
cp examples/favourites.gpx "$out/gpx/favourites"
zcat examples/mydrive-account.gz > "$out/dump/mydrive-account"
zcat tests/data/small-download.gz > "$out/dump/small-download"
# The round trip's first byte picks the code page: 1252, then 932.
{ printf '\000'; cat examples/favourites.ov2; } > "$out/roundtrip/favourites-1252"
{ printf '\001'; cat examples/favourites.ov2; } > "$out/roundtrip/favourites-932"
