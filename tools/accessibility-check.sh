#!/usr/bin/env bash
# Starts the window under Xvfb (the xcb platform) with an AT-SPI bus, as a screen reader would find
# it, and checks through AT-SPI that every control is there by its name and has an accessible name.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/app/pinmarq}
export PROGRAM=$(realpath "$program")
xvfb-run -a -s "-screen 0 1024x700x24" dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately & bus=$!
  sleep 1
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C.UTF-8 "$PROGRAM" & pid=$!
  sleep 4
  status=0
  /usr/bin/python3 - <<"PY" || status=$?
import sys
import pyatspi

found = {}
def walk(node):
    try:
        if node.description:
            found[node.description] = (node.getRoleName(), node.name)
    except Exception:
        pass
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i))

for app in pyatspi.Registry.getDesktop(0):
    if app is not None and "pinmarq" in (app.name or "").lower():
        walk(app)
controls = ["Main", "pDump", "pPOI", "bOpen", "lOpen", "bSortJSONOrder", "bSortJSONName", "lcJSON", "lvJson",
            "bAllJSON", "bNoneJSON", "bCompare", "bCopy", "bPOI", "lPOI", "lSortPOIOrder", "lSortPOIName", "lcPOI",
            "lvPOI", "bAllPOI", "bNonePOI", "bClearPOI", "bDelete", "bSave", "bEditPOI"]
missing = [c for c in controls if c not in found]
unnamed = [c for c in controls if c in found and not found[c][1] and not c.startswith(("p", "lOpen", "lPOI"))]
for c in controls:
    print(f"{c:16} {found.get(c)}")
if missing or unnamed:
    print("missing:", missing, "without a name:", unnamed)
    sys.exit(1)
PY
  kill $pid $bus 2>/dev/null || true
  exit $status'
