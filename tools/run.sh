#!/usr/bin/env bash
# Installs what is missing, builds Pinmarq and runs it on the bundled example download.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset default
cmake --build --preset default --target pinmarq-cli
./build/cli/pinmarq-cli list examples/mydrive-account.gz
