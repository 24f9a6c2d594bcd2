#!/usr/bin/env bash
# Runs pinmarq-cli on hostile inputs under memory and file-size limits. Each must end with the
# expected exit status and message, never by a signal, and stay under its memory limit: for an
# input of S bytes, 1.5 x S + 100 MiB of address space (ulimit -v) and of peak resident memory.
# A row that has not ended after two minutes fails as a hang (status 124).
# Usage: tools/hostile-inputs.sh [path/to/pinmarq-cli]
set -uo pipefail
cd "$(dirname "$0")/.."
cli=$(realpath "${1:-build/cli/pinmarq-cli}")
work=$(mktemp -d)
feeder=""
cleanup() {
  [ -n "$feeder" ] && kill "$feeder" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mib=1048576
failures=0

# limitFor BYTES: the address-space limit in KiB for an input of that size.
limitFor() { echo $(( ($1 * 3 / 2 + 100 * mib) / 1024 )); }

# check NAME VMEM_KIB FSIZE_BLOCKS STATUS MESSAGE STDOUT ARGS...
# MESSAGE is looked for on standard error; "-" looks for nothing.
check() {
  local name=$1 vmem=$2 fsize=$3 want=$4 message=$5 out=$6
  shift 6
  local status rss
  ( ulimit -v "$vmem"; ulimit -f "$fsize"
    exec timeout 120 /usr/bin/time -f %M -o "$work/rss" "$cli" "$@" ) > "$out" 2> "$work/err"
  status=$?
  rss=$(tail -1 "$work/rss" 2>/dev/null)
  if [ "$status" -ne "$want" ] || { [ "$message" != - ] && ! grep -qF -- "$message" "$work/err"; }; then
    echo "FAIL $name: status $status (want $want), stderr: $(head -c 400 "$work/err")"
    failures=$((failures + 1))
  elif [ -n "$rss" ] && [ "$rss" -gt "$vmem" ] 2>/dev/null; then
    echo "FAIL $name: peak resident memory ${rss} KiB over ${vmem} KiB"
    failures=$((failures + 1))
  else
    printf 'ok   %-44s status %s, peak %7s KiB of %8s KiB\n' "$name" "$status" "$rss" "$vmem"
  fi
}

# A 40-byte gzip file whose trailer claims 4 GiB of content.
python3 - "$work/lying-trailer.gz" <<'PY'
import gzip, sys
data = bytearray(gzip.compress(b"{}", mtime=0))
data[-4:] = (0xFFFFFFFF).to_bytes(4, "little")
open(sys.argv[1], "wb").write(bytes(data))
PY
# Malformed GPX files of 256 MiB, one line each: an element that is never closed after many
# waypoints, and an end tag that does not match before them.
python3 - "$work" <<'PY'
import sys
wpt = b'<wpt lat="52.5" lon="13.4"><name>Name of a place</name><cmt>id</cmt></wpt>'
chunk = wpt * 10000
for name, before, after in (("malformed-late.gpx", b"", b"<extensions><x></extensions>"),
                            ("malformed-early.gpx", b"<trk><name>x</nam></trk>", b"")):
    with open(sys.argv[1] + "/" + name, "wb") as f:
        f.write(b'<?xml version="1.0" encoding="UTF-8"?><gpx version="1.0">' + before)
        for _ in range(256 * 1048576 // len(chunk)):
            f.write(chunk)
        f.write(after + b"</gpx>\n")
with open(sys.argv[1] + "/valid.gpx", "wb") as f:
    f.write(b"<gpx>" + wpt * 2000 + b"</gpx>")
# Valid files of 256 MiB that once were parsed as one document: waypoints behind a document type
# declaration, and a single track of many points; and that track with an error at its start.
with open(sys.argv[1] + "/doctype.gpx", "wb") as f:
    f.write(b'<?xml version="1.0"?>\n<!DOCTYPE gpx [ <!ENTITY e "x"> ]>\n<?pi x?>\n<gpx version="1.0">')
    for _ in range(256 * 1048576 // len(chunk)):
        f.write(chunk)
    f.write(b"</gpx>\n")
trkpt = b'<trkpt lat="52.5" lon="13.4"><ele>34.5</ele><time>2024-05-01T10:00:00Z</time></trkpt>\n'
points = trkpt * 10000
for name, error in (("track.gpx", b""), ("track-error.gpx", b"<ele>1</el>")):
    with open(sys.argv[1] + "/" + name, "wb") as f:
        f.write(b'<?xml version="1.0"?>\n<gpx version="1.0"><trk><name>Tour</name><trkseg>\n' + error)
        for _ in range(256 * 1048576 // len(points)):
            f.write(points)
        f.write(b"</trkseg></trk></gpx>\n")
PY
mkfifo "$work/endless.txt" "$work/unwritten.ov2"
ln -s /dev/zero "$work/zero.txt"
ln -s /dev/null "$work/null-link.ov2"
mkfifo "$work/fifo-out.ov2"
gpxSize=$(stat -c %s "$work/malformed-late.gpx")

check "gzip trailer claiming 4 GiB" "$(limitFor 40)" unlimited 3 "incorrect length check" /dev/null \
  list "$work/lying-trailer.gz"
check "download cut short" "$(limitFor 10777)" unlimited 1 "not a readable download" /dev/null \
  list tests/data/cut-short-download.gz
cat /dev/zero > "$work/endless.txt" 2>/dev/null &
feeder=$!
# A FIFO is refused before anything is read: its writer may never close it, or never come.
check "endless FIFO" "$(limitFor 0)" unlimited 3 "not a regular file" /dev/null \
  list "$work/endless.txt"
kill "$feeder" 2>/dev/null; wait "$feeder" 2>/dev/null; feeder=""
check "FIFO nobody writes to" "$(limitFor 0)" unlimited 3 "not a regular file" /dev/null \
  list "$work/unwritten.ov2"
check "FIFO nobody writes to, convert" "$(limitFor 0)" unlimited 3 "not a regular file" /dev/null \
  convert "$work/unwritten.ov2" "$work/out.gpx"
check "endless device" $((3 * 1024 * 1024)) unlimited 3 "longer than 2147483647 bytes" /dev/null \
  list "$work/zero.txt"
# The list path holds every waypoint read before the error as an item, so only the early error
# is measured there.
check "GPX of 256 MiB, early error, list" "$(limitFor "$gpxSize")" unlimited 3 "line 1, column 72" /dev/null \
  list "$work/malformed-early.gpx"
check "GPX of 256 MiB, early error, convert" "$(limitFor "$gpxSize")" unlimited 3 "line 1, column 72" /dev/null \
  convert "$work/malformed-early.gpx" "$work/out.ov2"
check "GPX of 256 MiB, late error, convert" "$(limitFor "$gpxSize")" unlimited 3 "is not valid XML" /dev/null \
  convert "$work/malformed-late.gpx" "$work/out.ov2"
check "GPX of 256 MiB behind a document type" "$(limitFor "$(stat -c %s "$work/doctype.gpx")")" unlimited 0 - \
  /dev/null convert "$work/doctype.gpx" "$work/out.ov2"
check "GPX track of 256 MiB, no waypoints" "$(limitFor "$(stat -c %s "$work/track.gpx")")" unlimited 1 - \
  /dev/null convert "$work/track.gpx" "$work/out.ov2"
check "GPX track of 256 MiB, early error" "$(limitFor "$(stat -c %s "$work/track-error.gpx")")" unlimited 3 \
  "Start-end tags mismatch at line 3" /dev/null convert "$work/track-error.gpx" "$work/out.ov2"
rm -f "$work/doctype.gpx" "$work/track.gpx" "$work/track-error.gpx" "$work/out.ov2"
# An OV2 file of 200,000 areas nested in one another over 200,000 POIs: check must neither test each
# POI against every area nor walk every area for every screen.
python3 - "$work/nested.ov2" <<'PY'
import struct, sys
n = 200000
poi = b"\x02" + struct.pack("<Iii", 18, 5, 5) + b"Home\0"
total = 21 * n + len(poi) * n
with open(sys.argv[1], "wb") as f:
    f.write(b"".join(b"\x01" + struct.pack("<Iiiii", total - 21 * i, 10, 10, 0, 0) for i in range(n)))
    f.write(poi * n)
PY
# Its records-read figures keep a stack as deep as the nesting (32 bytes an area), beyond the
# usual allowance: twice the file's size, not one and a half.
check "OV2 of 200,000 nested areas, check" "$(limitFor $(( $(stat -c %s "$work/nested.ov2") * 4 / 3 )))" unlimited 0 - \
  /dev/null check "$work/nested.ov2"
# The text formats. A KMZ whose doc.kml inflates some 230 times its size (2 GiB of blanks in 9 MiB:
# no real KMZ comes near 200 to 1, so it is refused before it is inflated), that archive with its
# entry's size understated (as a zip bomb has it: the reader must stop at the size given, not inflate
# on), a small archive whose entry claims 2 GiB (no room may be set aside for it), and an archive cut
# short; a KML nested a million elements deep and one with nested entities (the billion laughs),
# which are never expanded; ASC and CSV files of one line of 256 MiB.
python3 - "$work" <<'PY'
import struct, sys, zipfile
d = sys.argv[1]
with zipfile.ZipFile(d + "/bomb.kmz", "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
    with z.open("doc.kml", "w", force_zip64=True) as f:
        f.write(b'<?xml version="1.0"?><kml xmlns="http://www.opengis.net/kml/2.2"><Document>')
        block = b" " * (16 << 20)
        for _ in range(129):
            f.write(block)
        f.write(b"</Document></kml>")
with zipfile.ZipFile(d + "/claims.kmz", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("doc.kml", b"<kml><Placemark><Point><coordinates>4.9,52.3</coordinates></Point></Placemark></kml>")
def stated(name, size):  # the entry's uncompressed size, in the local header and the central directory
    b = bytearray(open(d + "/" + name, "rb").read())
    for header, names, extra, field in ((0, 26, 30, 22), (b.rfind(b"PK\x01\x02"), 28, 46, 24)):
        if struct.unpack_from("<I", b, header + field)[0] != 0xFFFFFFFF:
            struct.pack_into("<I", b, header + field, size)
            continue
        p = header + extra + struct.unpack_from("<H", b, header + names)[0]  # the zip64 extra field
        while struct.unpack_from("<H", b, p)[0] != 1:
            p += 4 + struct.unpack_from("<H", b, p + 2)[0]
        struct.pack_into("<Q", b, p + 4, size)
    return b
b = open(d + "/bomb.kmz", "rb").read()
open(d + "/cut.kmz", "wb").write(b[: len(b) // 2])
open(d + "/understated.kmz", "wb").write(stated("bomb.kmz", 1000))
claims = stated("claims.kmz", 2**31 - 1)
open(d + "/claims.kmz", "wb").write(claims)
depth = 1000000
with open(d + "/deep.kml", "wb") as f:
    f.write(b'<?xml version="1.0"?><kml xmlns="http://www.opengis.net/kml/2.2"><Document>' + b"<Folder>" * depth)
    f.write(b"<Placemark><name>x</name><Point><coordinates>4.9,52.3</coordinates></Point></Placemark>")
    f.write(b"</Folder>" * depth + b"</Document></kml>")
lol = [b'<!ENTITY lol0 "lollollollollollollollollollol">']
lol += [b'<!ENTITY lol%d "%s">' % (i, (b"&lol%d;" % (i - 1)) * 10) for i in range(1, 10)]
with open(d + "/laughs.kml", "wb") as f:
    f.write(b'<?xml version="1.0"?>\n<!DOCTYPE kml [\n' + b"\n".join(lol) + b"\n]>\n"
            b'<kml xmlns="http://www.opengis.net/kml/2.2"><Document><Placemark><name>&lol9;</name>'
            b"<Point><coordinates>4.9,52.3</coordinates></Point></Placemark></Document></kml>\n")
line = b"x" * (256 * 1048576)
with open(d + "/long-line.asc", "wb") as f:
    f.write(b'4.89707, 52.37803, "Amsterdam Centraal"\r\n' + line + b"\r\n")
with open(d + "/long-line.csv", "wb") as f:
    f.write(b'name,lat,lon\r\nAmsterdam,52.37803,4.89707\r\n"' + line)
commas = b"," * (64 * 1048576)
with open(d + "/wide-row.csv", "wb") as f:
    f.write(b"name,lat,lon\r\nAmsterdam,52.37803,4.89707" + commas + b"\r\n")
with open(d + "/wide-header.csv", "wb") as f:
    f.write(commas + b"\r\n")
PY
sizeOf() { stat -c %s "$work/$1"; }
check "KMZ inflating 230 times its size" "$(limitFor "$(sizeOf bomb.kmz)")" unlimited 3 \
  "(doc.kml)\": it would inflate to more than 200 times the archive's" /dev/null convert "$work/bomb.kmz" "$work/out.ov2"
check "KMZ of 171 bytes whose entry claims 2 GiB" "$(limitFor "$(sizeOf claims.kmz)")" unlimited 3 \
  "(doc.kml)\": it would inflate to more than 200 times the archive's" /dev/null list "$work/claims.kmz"
check "KMZ understating its entry's size" "$(limitFor "$(sizeOf understated.kmz)")" unlimited 3 \
  "it holds more than the 1000 bytes its archive gives as its size." /dev/null \
  convert "$work/understated.kmz" "$work/out.ov2"
check "KMZ cut short" "$(limitFor "$(sizeOf cut.kmz)")" unlimited 3 "it is not a KMZ (zip) archive" /dev/null \
  convert "$work/cut.kmz" "$work/out.ov2"
check "KML nested a million deep" "$(limitFor "$(sizeOf deep.kml)")" unlimited 3 \
  "line 1, column 8061: elements are nested more than 1000 deep." /dev/null convert "$work/deep.kml" "$work/out.ov2"
check "KML with nested entities (billion laughs)" "$(limitFor "$(sizeOf laughs.kml)")" unlimited 0 - \
  "$work/laughs.txt" list "$work/laughs.kml"
if [ "$(cut -f 1 "$work/laughs.txt")" != "&lol9;" ]; then
  echo "FAIL: the entity of the billion laughs was not left as it stands: $(head -c 200 "$work/laughs.txt")"
  failures=$((failures + 1))
fi
check "ASC of one line of 256 MiB" "$(limitFor "$(sizeOf long-line.asc)")" unlimited 3 \
  "line 2: the line does not start with a longitude." /dev/null convert "$work/long-line.asc" "$work/out.ov2"
check "CSV of one line of 256 MiB" "$(limitFor "$(sizeOf long-line.csv)")" unlimited 3 \
  "line 3: a quoted field is not closed." /dev/null convert "$work/long-line.csv" "$work/out.ov2"
# A row, and a header, of 64 Mi empty fields: a row keeps no more fields than the header names.
check "CSV row of 64 Mi fields" "$(limitFor "$(sizeOf wide-row.csv)")" unlimited 0 - /dev/null \
  list "$work/wide-row.csv"
check "CSV header of 64 Mi fields" "$(limitFor "$(sizeOf wide-header.csv)")" unlimited 3 \
  "line 1: no header row names the columns" /dev/null list "$work/wide-header.csv"
rm -f "$work"/wide-*.csv
rm -f "$work"/*.kmz "$work"/*.kml "$work"/long-line.* "$work/laughs.txt" "$work/out.ov2"
check "file-size limit" "$(limitFor 0)" 16 3 "File too large" /dev/null \
  convert "$work/valid.gpx" "$work/big.ov2"
check "standard output on a full disk" "$(limitFor 0)" unlimited 3 "No space left on device" /dev/full \
  list examples/favourites.ov2
check "OUT a link to a device" "$(limitFor 0)" unlimited 3 "not a regular file" /dev/null \
  convert examples/favourites.ov2 "$work/null-link.ov2"
check "OUT a FIFO" "$(limitFor 0)" unlimited 3 "not a regular file" /dev/null \
  convert examples/favourites.ov2 "$work/fifo-out.ov2"
if [ ! -L "$work/null-link.ov2" ] || [ ! -p "$work/fifo-out.ov2" ] || [ ! -c /dev/null ]; then
  echo "FAIL: a special file or a link to one was replaced"
  failures=$((failures + 1))
fi

# A device whose currentmap.dat is a FIFO, and an icon that is one: neither is opened, so nothing
# waits for a writer; the device is listed without a map folder and the FIFO named on stderr.
mkdir -p "$work/fifo-device" "$work/device/Europe"
printf '[TomTom]\n' > "$work/fifo-device/ttgo.bif"
mkfifo "$work/fifo-device/currentmap.dat" "$work/fifo-icon.png"
printf 'CurrentMap=Europe\n' > "$work/device/ttgo.bif"
check "devices, currentmap.dat a FIFO" "$(limitFor 0)" unlimited 0 "currentmap.dat\" is not a regular file" \
  /dev/null devices "$work/fifo-device"
check "send, currentmap.dat a FIFO" "$(limitFor 0)" unlimited 3 "No active map folder" /dev/null \
  send examples/favourites.ov2 "$work/fifo-device"
check "send, the icon a FIFO" "$(limitFor 0)" unlimited 3 "not a regular file" /dev/null \
  send examples/favourites.ov2 "$work/device" --icon "$work/fifo-icon.png"
if [ -n "$(ls -A "$work/device/Europe")" ]; then
  echo "FAIL: send wrote to the device although its icon could not be read: $(ls -A "$work/device/Europe")"
  failures=$((failures + 1))
fi

# Names that are not UTF-8 (Latin-1 "é") are read and written as the bytes given, never under a
# name with U+FFFD in their place.
latin=$(printf 'caf\xe9')
mkdir "$work/names"
cp examples/favourites.ov2 "$work/names/$latin.ov2"
check "list of a name that is not UTF-8" "$(limitFor 0)" unlimited 0 - /dev/null list "$work/names/$latin.ov2"
check "convert to a name that is not UTF-8" "$(limitFor 0)" unlimited 0 - /dev/null \
  convert "$work/names/$latin.ov2" "$work/names/$latin-out.gpx"
if [ ! -s "$work/names/$latin-out.gpx" ] || [ "$(ls "$work/names" | wc -l)" -ne 2 ]; then
  echo "FAIL: convert did not write the name it was given: $(ls "$work/names" | od -c | head -3)"
  failures=$((failures + 1))
fi

# Temporary files of ours that a killed save left behind (hidden, ".OUT.pinmarq-XXXXXX") are removed
# by the next save in their folder once they are a day old; a younger one may be a save under way.
mkdir "$work/stale"
printf old > "$work/stale/out.ov2"
for name in .out.ov2.pinmarq-Ab12Cd .other.gpx.pinmarq-999999 .out.ov2.pinmarq-young1 .notes.txt; do
  printf x > "$work/stale/$name"
done
touch -d '2 days ago' "$work/stale/.out.ov2.pinmarq-Ab12Cd" "$work/stale/.other.gpx.pinmarq-999999" "$work/stale/.notes.txt"
check "stale temporary files" "$(limitFor 0)" unlimited 0 - /dev/null \
  convert examples/favourites.ov2 "$work/stale/out.ov2"
if [ "$(cd "$work/stale" && ls -A | sort | tr '\n' ' ')" != ".notes.txt .out.ov2.pinmarq-young1 out.ov2 " ]; then
  echo "FAIL: stale temporary files: $(cd "$work/stale" && ls -A | tr '\n' ' ')"
  failures=$((failures + 1))
fi
# convert --index, whose plain file is such a temporary file too, clears them as well.
printf x > "$work/stale/.out.ov2.pinmarq-K1lled"
touch -d '2 days ago' "$work/stale/.out.ov2.pinmarq-K1lled"
check "stale temporary files, convert --index" "$(limitFor 0)" unlimited 0 - /dev/null \
  convert --index examples/favourites.ov2 "$work/stale/out.ov2"
if [ "$(cd "$work/stale" && ls -A | sort | tr '\n' ' ')" != ".notes.txt .out.ov2.pinmarq-young1 out.ov2 " ]; then
  echo "FAIL: stale temporary files after convert --index: $(cd "$work/stale" && ls -A | tr '\n' ' ')"
  failures=$((failures + 1))
fi

# SIGTERM (a logout) or SIGINT (Ctrl+C) in the middle of a convert: the process ends by the signal,
# the old OUT stays as it was and nothing else is left in its folder.
python3 - "$work/big.gpx" <<'PY'
import sys
wpt = b'<wpt lat="52.5" lon="13.4"><name>Name of a place</name><cmt>id</cmt></wpt>'
with open(sys.argv[1], "wb") as f:
    f.write(b"<gpx>")
    for _ in range(256 * 1048576 // (len(wpt) * 10000)):
        f.write(wpt * 10000)
    f.write(b"</gpx>")
PY
# The same for convert --index, whose plain file is written first, beside OUT.
for run in "TERM" "INT" "HUP" "TERM --index" "INT --index" "HUP --index"; do
  signal=${run%% *}
  index=${run#"$signal"}
  out=out.gpx
  [ -n "$index" ] && out=out.ov2
  rm -rf "$work/killed"; mkdir "$work/killed"
  printf old > "$work/killed/$out"
  # A background job of a script starts with SIGINT ignored, as Ctrl+C never reaches it, and under
  # nohup with SIGHUP ignored: the convert is to meet each signal as a session would send it.
  env --default-signal=INT,HUP "$cli" convert $index "$work/big.gpx" "$work/killed/$out" 2> /dev/null &
  pid=$!
  # The signal comes once the new file is being written (a megabyte of it, as the kernel counts the
  # process's writes): a fixed pause would race a convert that has grown faster.
  for _ in $(seq 3000); do
    written=$(awk '/^wchar:/ { print $2 }' "/proc/$pid/io" 2> /dev/null || echo gone)
    [ "$written" = gone ] || [ "${written:-0}" -gt 1048576 ] && break
    sleep 0.01
  done
  kill -s "$signal" "$pid" 2> /dev/null
  wait "$pid" 2> /dev/null # bash would report the signal itself
  status=$?
  if [ "$status" -lt 128 ] || [ "$(ls -A "$work/killed")" != "$out" ] || [ "$(cat "$work/killed/$out")" != old ]; then
    echo "FAIL SIG$signal during convert$index: status $status, left: $(ls -A "$work/killed" | tr '\n' ' ')"
    failures=$((failures + 1))
  else
    printf 'ok   %-44s status %s, only the old OUT left\n' "SIG$signal during convert$index" "$status"
  fi
done
rm -f "$work/big.gpx"

[ "$failures" -eq 0 ] && echo "All hostile inputs ended as expected." && exit 0
echo "$failures hostile input(s) failed."
exit 1
