#!/usr/bin/env bash
# Times `pinmarq-cli convert` against GPSBabel as whole processes, OV2 to GPX and back, and OV2 to
# each text format GPSBabel shares with us (TomTom ASC, CSV, KML) and back, on a synthetic OV2 file:
# median wall time and mean CPU time, user + system (hyperfine), and peak resident memory
# (/usr/bin/time); and `convert --index` of a GPX file of a million POIs paired with the plain
# convert. On a shared machine wall time follows the load; CPU time much less so.
#
#   bench/convert_vs_gpsbabel.sh [path/to/pinmarq-cli]
#
# POIS (default 200000) sets the size of the file, INDEX_POIS (default 1000000) that of the index's,
# RUNS (default 10) the runs per command.
set -euo pipefail

cli=${1:-$(dirname "$0")/../build/cli/pinmarq-cli}
pois=${POIS:-200000}
runs=${RUNS:-10}
for tool in "$cli" gpsbabel hyperfine /usr/bin/time python3 jq; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$(dirname "$0")/make_ov2.py" "$work/pois.ov2" "$pois"

# The GPX input of the way back is the file pinmarq-cli writes, so both tools read the same bytes.
"$cli" convert --codepage 1252 "$work/pois.ov2" "$work/pois.gpx"

median_seconds() { # command...
    hyperfine --style none --warmup 1 --runs "$runs" --export-json "$work/h.json" "$*" >/dev/null 2>&1
    jq '.results[0].median' "$work/h.json"
}
# The CPU time of the last median_seconds run: user + system, mean of the runs.
cpu_seconds() { jq '.results[0].user + .results[0].system' "$work/h.json"; }

median_peak_mib() { # command...
    local kib=()
    for _ in $(seq "$runs"); do
        /usr/bin/time -f %M -o "$work/time.txt" "$@" >/dev/null 2>&1
        kib+=("$(tail -1 "$work/time.txt")")
    done
    printf '%s\n' "${kib[@]}" | sort -n | awk '{v[NR]=$1} END {m = NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2; printf "%.1f", m/1024}'
}

printf '%s POIs, %s bytes of OV2, %s bytes of GPX; medians of %s runs\n\n' "$pois" \
    "$(stat -c %s "$work/pois.ov2")" "$(stat -c %s "$work/pois.gpx")" "$runs"
printf '%-12s %-10s %10s %10s %10s\n' direction tool "wall s" "cpu s" "peak MiB"

compare() { # direction, pinmarq command, gpsbabel command
    local direction=$1 ours=$2 theirs=$3
    local t1 c1 m1 t2 c2 m2
    t1=$(median_seconds "$ours"); c1=$(cpu_seconds); m1=$(median_peak_mib $ours)
    t2=$(median_seconds "$theirs"); c2=$(cpu_seconds); m2=$(median_peak_mib $theirs)
    printf '%-12s %-10s %10.3f %10.3f %10s\n' "$direction" pinmarq "$t1" "$c1" "$m1"
    printf '%-12s %-10s %10.3f %10.3f %10s\n' "$direction" gpsbabel "$t2" "$c2" "$m2"
    awk -v t1="$t1" -v t2="$t2" -v c1="$c1" -v c2="$c2" -v m1="$m1" -v m2="$m2" -v d="$direction" \
        'BEGIN { printf "%-12s %-10s %9.1fx %9.1fx %9.2fx\n\n", d, "ratio", t2 / t1, c2 / c1, m1 / m2 }'
}

compare "OV2 to GPX" "$cli convert --codepage 1252 $work/pois.ov2 $work/out.gpx" \
    "gpsbabel -i tomtom -f $work/pois.ov2 -o gpx -F $work/babel.gpx"
compare "GPX to OV2" "$cli convert --codepage 1252 $work/pois.gpx $work/out.ov2" \
    "gpsbabel -i gpx -f $work/pois.gpx -o tomtom -F $work/babel.ov2"
# The text formats: writing each from the OV2 file, and reading the file pinmarq-cli wrote back to OV2.
for pair in asc:tomtom_asc csv:unicsv kml:kml; do
    ext=${pair%%:*} babel=${pair#*:}
    "$cli" convert --codepage 1252 "$work/pois.ov2" "$work/pois.$ext"
    compare "OV2 to ${ext^^}" "$cli convert --codepage 1252 $work/pois.ov2 $work/out.$ext" \
        "gpsbabel -i tomtom -f $work/pois.ov2 -o $babel -F $work/babel.$ext"
    compare "${ext^^} to OV2" "$cli convert --codepage 1252 $work/pois.$ext $work/out.ov2" \
        "gpsbabel -i $babel -f $work/pois.$ext -o tomtom -F $work/babel.ov2"
done
# The floor of OV2 to GPX: copying the same output and syncing it to disk, as the converter does.
"$cli" convert --codepage 1252 "$work/pois.ov2" "$work/out.gpx"
floor=$(median_seconds "sh -c 'cp $work/out.gpx $work/copy.gpx && sync $work/copy.gpx'")
ours=$(median_seconds "$cli convert --codepage 1252 $work/pois.ov2 $work/out.gpx")
awk -v f="$floor" -v t="$ours" 'BEGIN { printf "OV2 to GPX against copying and syncing its output: %.3f s vs %.3f s, %.2fx\n\n", t, f, t / f }'
# GPSBabel leaves its output to the kernel's writeback, which then shares the disk with whatever runs
# next; synced as well, both tools end with their file on disk.
theirs=$(median_seconds "sh -c 'gpsbabel -i tomtom -f $work/pois.ov2 -o gpx -F $work/babel.gpx && sync $work/babel.gpx'")
awk -v g="$theirs" -v t="$ours" 'BEGIN { printf "OV2 to GPX against GPSBabel with its output synced too: %.3f s vs %.3f s, %.1fx\n\n", t, g, g / t }'
# The area index on a GPX file of INDEX_POIS POIs (default 1,000,000, the size its goal is set for),
# paired with the plain convert of the same file: the two run in turn, round after round, so that a
# machine whose speed drifts weighs on both alike. Medians of each and of the rounds' ratios, and
# peak memory against the plain convert's plus 16 bytes a POI.
index_pois=${INDEX_POIS:-1000000}
python3 "$(dirname "$0")/make_ov2.py" "$work/index.ov2" "$index_pois"
"$cli" convert --codepage 1252 "$work/index.ov2" "$work/index.gpx"
plain_cmd="$cli convert --codepage 1252 $work/index.gpx $work/plain.ov2"
index_cmd="$cli convert --index --codepage 1252 $work/index.gpx $work/indexed.ov2"
$plain_cmd && $index_cmd # warm up
: > "$work/rounds.txt"
for _ in $(seq "$runs"); do
    hyperfine --style none --runs 1 --export-json "$work/round.json" "$plain_cmd" "$index_cmd" >/dev/null 2>&1
    jq -r '[.results[0].mean, .results[0].user + .results[0].system,
            .results[1].mean, .results[1].user + .results[1].system] | @tsv' "$work/round.json" >> "$work/rounds.txt"
done
median_of() { sort -g | awk '{v[NR]=$1} END {print NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
tp=$(cut -f1 "$work/rounds.txt" | median_of); cp=$(cut -f2 "$work/rounds.txt" | median_of)
ti=$(cut -f3 "$work/rounds.txt" | median_of); ci=$(cut -f4 "$work/rounds.txt" | median_of)
rt=$(awk '{print $3 / $1}' "$work/rounds.txt" | median_of); rc=$(awk '{print $4 / $2}' "$work/rounds.txt" | median_of)
mp=$(median_peak_mib $plain_cmd); mi=$(median_peak_mib $index_cmd)
awk -v tp="$tp" -v ti="$ti" -v cp="$cp" -v ci="$ci" -v rt="$rt" -v rc="$rc" -v mp="$mp" -v mi="$mi" -v n="$index_pois" 'BEGIN {
    printf "GPX to OV2 --index against plain, %d POIs: %.3f s vs %.3f s; median of the rounds %.2fx (goal < 1.5x)\n", n, ti, tp, rt
    printf "  CPU time, user + system: %.3f s vs %.3f s; median of the rounds %.2fx\n", ci, cp, rc
    printf "peak memory --index %.1f MiB, plain %.1f MiB, allowed %.1f MiB (plain + 16 bytes a POI)\n\n", mi, mp, mp + n * 16 / 1048576 }'
echo "ratio: times are GPSBabel's over pinmarq's (higher is better), memory pinmarq's over GPSBabel's (lower is better)"
