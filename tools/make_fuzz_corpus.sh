#!/usr/bin/env bash
# Makes the committed seed corpora of the fuzz targets from the examples (fuzz/corpus/TARGET/).
set -euo pipefail
cd "$(dirname "$0")/.."
out=fuzz/corpus
rm -rf "$out"
mkdir -p "$out"/{ov2,gpx,dump,roundtrip,asc,csv,kml,ov2index,itn}
cp examples/favourites.ov2 "$out/ov2/favourites"
cp examples/favourites.gpx "$out/gpx/favourites"
zcat examples/mydrive-account.gz > "$out/dump/mydrive-account"
zcat tests/data/small-download.gz > "$out/dump/small-download"
# The round trip's first byte picks the code page: 1252, then 932.
{ printf '\000'; cat examples/favourites.ov2; } > "$out/roundtrip/favourites-1252"
{ printf '\001'; cat examples/favourites.ov2; } > "$out/roundtrip/favourites-932"
# The text formats as pinmarq-cli writes the example, and the quirks of other programs' files.
cli=${PINMARQ_CLI:-build/cli/pinmarq-cli}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for ext in asc csv kml kmz itn; do
  "$cli" convert --codepage 1252 examples/favourites.ov2 "$tmp/favourites.$ext"
done
cp "$tmp/favourites.asc" "$out/asc/favourites"
printf 'TomTom Navigator Places of Interest\r\nCreated at: today\r\n; comment\r\n\r\n4.89707, 52.37803, "Bar ""Joe"" >+31 20 1234567\r\n-180,90,"x"' > "$out/asc/quirks"
cp "$tmp/favourites.csv" "$out/csv/favourites"
cp "$tmp/favourites.itn" "$out/itn/favourites"
printf '\xEF\xBB\xBF~ planner\r\n\r\n+489707|-5237803|Caf\xC3\xA9|4\n1.5|2|bad|0|\n3|4|B|\n-18000000|9000000|C;D|3|x|\n5|6' > "$out/itn/quirks"
printf '\xEF\xBB\xBFTitle;Y;X;Code;Comment\r\n"a;""b""\r\nc";52,5;13,4;id;\r\n\r\nd;-1;-2;;e\r\n' > "$out/csv/quirks"
# The KML target's first byte: 0 reads the rest as KML, 1 as a KMZ archive.
{ printf '\000'; cat "$tmp/favourites.kml"; } > "$out/kml/favourites"
{ printf '\001'; cat "$tmp/favourites.kmz"; } > "$out/kml/favourites-kmz"
{ printf '\000'; printf '<kml><Document><Folder><Placemark><name>M</name><MultiGeometry><Point><coordinates>1,2,0</coordinates></Point><LineString><coordinates>1,2 3,4</coordinates></LineString></MultiGeometry><ExtendedData><Data name="id"><value>i</value></Data></ExtendedData></Placemark></Folder></Document></kml>'; } > "$out/kml/quirks"
# The check and the index: the example, 200 POIs indexed, and a file with the faults the check
# finds (a POI outside its area, a deleted record whose length runs past the end).
cp examples/favourites.ov2 "$out/ov2index/favourites"
{ printf '<gpx>'
  for i in $(seq 0 199); do
    printf '<wpt lat="%d.%03d" lon="%d.%03d"><name>P%d</name></wpt>' $((47 + i % 7)) $((i * 37 % 1000)) \
      $((8 + i % 5)) $((i * 91 % 1000)) "$i"
  done
  printf '</gpx>'; } > "$tmp/grid.gpx"
"$cli" convert --index "$tmp/grid.gpx" "$tmp/indexed.ov2"
cp "$tmp/indexed.ov2" "$out/ov2index/indexed"
printf '\001\071\000\000\000\002\000\000\000\002\000\000\000\001\000\000\000\001\000\000\000\002\022\000\000\000\001\000\000\000\001\000\000\000Home\000\002\022\000\000\000\003\000\000\000\003\000\000\000Work\000\000\350\003\000\000' > "$out/ov2index/faults"
