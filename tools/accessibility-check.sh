#!/usr/bin/env bash
# Starts the window under Xvfb (the xcb platform) with an AT-SPI bus, as a screen reader would find
# it, and checks through AT-SPI that every control is there by its name and has an accessible name,
# and that the POI list's rows, after opening the example OV2 file, give their name, their second line
# (the id) as description, and their check state.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/app/pinmarq}
export PROGRAM=$(realpath "$program")
export EXAMPLE=$(realpath examples/favourites.ov2)
xvfb-run -a -s "-screen 0 1024x700x24" dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately & bus=$!
  sleep 1
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C.UTF-8 "$PROGRAM" "$EXAMPLE" & pid=$!
  sleep 4
  status=0
  /usr/bin/python3 - <<"PY" || status=$?
import sys
import pyatspi

found = {}
nodes = {}
def walk(node):
    try:
        if node.description:
            found[node.description] = (node.getRoleName(), node.name)
            nodes[node.description] = node
    except Exception:
        pass
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i))

def rows(node, out):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        if child.getRoleName() in ("list item", "table cell"):
            out.append((child.name, child.description, child.getState().contains(pyatspi.STATE_CHECKED)))
        else:
            rows(child, out)
    return out

for app in pyatspi.Registry.getDesktop(0):
    if app is not None and "pinmarq" in (app.name or "").lower():
        walk(app)
controls = ["Main", "pDump", "pPOI", "bOpen", "lOpen", "bSortJSONOrder", "bSortJSONName", "lcJSON", "lvJson",
            "bAllJSON", "bNoneJSON", "bCompare", "bCopy", "bPOI", "lPOI", "lSortPOIOrder", "lSortPOIName", "lcPOI",
            "lvPOI", "bAllPOI", "bNonePOI", "bClearPOI", "bDuplicates", "bDelete", "bSave", "bEditPOI", "eFindJSON",
            "eFindPOI", "lcJSONChecked", "lcPOIChecked",
            "mFileAction", "mEditAction", "mViewAction", "mLanguageAction", "mAboutAction"]
missing = [c for c in controls if c not in found]
unnamed = [c for c in controls if c in found and not found[c][1] and not c.startswith(("p", "lOpen", "lPOI"))]
for c in controls:
    print(f"{c:16} {found.get(c)}")
# "pinmarq FILE.ov2" opens the file in the POI list.
listed = rows(nodes["lvPOI"], []) if "lvPOI" in nodes else []
print("first rows of lvPOI:", listed[:3])
# The first entry of the example: its name, its id as the second line, checked as opened.
bad_rows = not listed or listed[0] != ("B\u00e4ckerei Morgenrot", "fav-0001", True)
if missing or unnamed or bad_rows:
    print("missing:", missing, "without a name:", unnamed, "rows not as expected:", bad_rows)
    sys.exit(1)
PY
  kill $pid $bus 2>/dev/null || true
  exit $status'
