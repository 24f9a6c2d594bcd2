#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz, clang with libFuzzer and the sanitizers) and runs each on a
# copy of its committed seed corpus for SECONDS seconds (default 60). Exits non-zero on a finding;
# the input that caused it is left in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz
nice -n 10 cmake --build --preset fuzz -j2 --target fuzz_ov2 fuzz_gpx fuzz_dump fuzz_roundtrip fuzz_asc fuzz_csv fuzz_kml fuzz_ov2index fuzz_itn
mkdir -p build-fuzz/findings
for target in ov2 gpx dump roundtrip asc csv kml ov2index itn; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  cp -n fuzz/corpus/$target/* "$corpus/"
  echo "fuzz_$target: ${seconds} s"
  build-fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
    -artifact_prefix=build-fuzz/findings/$target- -print_final_stats=1 "$corpus" 2>&1 |
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==|SUMMARY|fuzz check)|Done ' || true
  if ls build-fuzz/findings/$target-* >/dev/null 2>&1; then
    echo "fuzz_$target found a fault; see build-fuzz/findings/"
    exit 1
  fi
done
