#!/usr/bin/env bash
# Times the window opening large files as a whole process: window_open reads an OV2 file into the
# input list (and a second one into the POI list), lays out and paints, and ends. Reports the median
# wall time (hyperfine) and peak resident memory (/usr/bin/time) at 1,000,000 POIs on the input
# side, and 200,000 POIs on both sides.
#
#   bench/window_open.sh [path/to/window_open]
set -euo pipefail
program=${1:-$(dirname "$0")/../build/bench/window_open}
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$(dirname "$0")/make_ov2.py" "$work/big.ov2" 1000000
python3 "$(dirname "$0")/make_ov2.py" "$work/a.ov2" 200000
python3 "$(dirname "$0")/make_ov2.py" "$work/b.ov2" 200000

measure() { # label, files...
    local label=$1; shift
    hyperfine --style none --warmup 1 --runs "$runs" --export-json "$work/h.json" "$program $*" >/dev/null 2>&1
    /usr/bin/time -f %M -o "$work/time.txt" "$program" "$@" >"$work/out.txt" 2>/dev/null
    printf '%-32s %8.3f s %8.1f MiB\n' "$label" "$(jq '.results[0].median' "$work/h.json")" \
        "$(awk '{print $1/1024}' "$work/time.txt")"
    sed 's/^/    /' "$work/out.txt"
}
export LC_ALL=C.UTF-8
measure "1,000,000 POIs, input side" "$work/big.ov2"
measure "200,000 POIs on both sides" "$work/a.ov2" "$work/b.ov2"
