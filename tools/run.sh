#!/usr/bin/env bash
# Installs what is missing, builds Pinmarq and starts the window in the examples folder, so that the
# file dialogs open where the bundled example files are.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset default
cmake --build --preset default --target pinmarq pinmarq-cli
cd examples
exec ../build/app/pinmarq "$@"
