#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (preset asan, clang) and
# runs every test under them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset asan
nice -n 10 cmake --build --preset asan -j2
ctest --preset asan
