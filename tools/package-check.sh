#!/usr/bin/env bash
# Builds the Debian package with cpack in build/ and checks it the way a user meets it: its contents;
# lintian, whose errors fail the check; the desktop entry, the AppStream data, the icons and the OV2
# file type as they ship; then installs
# it with apt-get, so that the dependencies dpkg-shlibdeps worked out have to resolve, and runs both
# programs from /usr/bin. Run it after a normal build (tools/test.sh). Installing needs root; as
# another user it asks for sudo. The package stays installed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build
app_id=org.pinmarq.Pinmarq

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

failures=0
fail() {
  echo "package-check: FAILED: $*" >&2
  failures=$((failures + 1))
}
ok() { echo "package-check: ok: $*"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "package-check: no configured build in $build" >&2; exit 1; }
deb=$build/pinmarq_${version}_$(dpkg --print-architecture).deb
rm -f "$deb"
(cd "$build" && cpack) > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; echo "package-check: cpack failed" >&2; exit 1; }
[ -f "$deb" ] || { cat "$work/cpack.log" >&2; echo "package-check: cpack made no $deb" >&2; exit 1; }
echo "package-check: built $deb ($(stat -c %s "$deb") bytes)"

# What the package holds.
dpkg-deb -c "$deb" | awk '{ print $6 }' > "$work/contents"
for path in usr/bin/pinmarq usr/bin/pinmarq-cli \
    "usr/share/applications/$app_id.desktop" \
    "usr/share/metainfo/$app_id.metainfo.xml" \
    "usr/share/mime/packages/$app_id.xml" \
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
    "usr/share/icons/hicolor/48x48/apps/$app_id.png" \
    "usr/share/icons/hicolor/128x128/apps/$app_id.png" \
    "usr/share/icons/hicolor/256x256/apps/$app_id.png" \
    usr/share/doc/pinmarq/copyright usr/share/doc/pinmarq/changelog.gz \
    usr/share/man/man1/pinmarq.1.gz usr/share/man/man1/pinmarq-cli.1.gz; do
  grep -Fqx "./$path" "$work/contents" && ok "contains /$path" || fail "package lacks /$path"
done

# Debian's own checks of a package; errors (E:) fail, warnings are shown.
lintian --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
if grep -q '^E:' "$work/lintian.log"; then
  fail "lintian reports errors"
else
  ok "lintian reports no errors"
fi

depends=$(dpkg-deb -f "$deb" Depends)
echo "package-check: Depends: $depends"
# dpkg-shlibdeps found the Qt libraries the programs link, with versions.
grep -Eq '(^|, )libqt6widgets6 \(>= [^)]+\)' <<<"$depends" && ok "Depends names Qt Widgets" \
  || fail "Depends does not name libqt6widgets6 with a version"
# The SVG plugin Qt loads at run time for device icons, which no library link shows.
grep -Eq '(^|, )libqt6svg6($|,| )' <<<"$depends" && ok "Depends names the SVG image plugin" \
  || fail "Depends does not name libqt6svg6"
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-translations-l10n ] && ok "Recommends qt6-translations-l10n" \
  || fail "Recommends is not qt6-translations-l10n"

# The files as they ship.
stage=$work/stage
dpkg-deb -x "$deb" "$stage"
desktop-file-validate "$stage/usr/share/applications/$app_id.desktop" \
  && ok "desktop-file-validate" || fail "desktop-file-validate"
appstreamcli validate --no-net "$stage/usr/share/metainfo/$app_id.metainfo.xml" \
  && ok "appstreamcli validate --no-net" || fail "appstreamcli validate --no-net"
grep -q "<release version=\"$version\"" "$stage/usr/share/metainfo/$app_id.metainfo.xml" \
  && ok "metainfo has a release $version" || fail "metainfo has no release entry for $version"
for size in 48 128 256; do
  got=$(identify -format '%wx%h' "$stage/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png")
  [ "$got" = "${size}x$size" ] && ok "${size}x$size icon" || fail "${size}x$size icon is $got"
done
# update-mime-database reports a broken definition on stderr but still succeeds; the type has to
# reach the glob table it writes.
mkdir -p "$work/mime/packages"
cp "$stage/usr/share/mime/packages/$app_id.xml" "$work/mime/packages/"
update-mime-database "$work/mime" > "$work/mime.log" 2>&1
grep -qx '[0-9]*:application/x-tomtom-ov2:\*\.ov2' "$work/mime/globs2" && ok "*.ov2 is application/x-tomtom-ov2" \
  || { cat "$work/mime.log" >&2; fail "the MIME definition gives *.ov2 no type"; }

# Installed for real; apt-get fetches whatever the Depends line needs and is missing.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --reinstall "$deb" > "$work/apt.log" 2>&1 \
  && ok "apt-get install" || { cat "$work/apt.log" >&2; fail "apt-get install $deb"; }
[ "$(dpkg-query -W -f='${Version}' pinmarq 2>/dev/null)" = "$version" ] && ok "pinmarq $version is installed" \
  || fail "pinmarq $version is not installed"

# The system's triggers register the file types: both open Pinmarq.
for type in application/x-tomtom-ov2 application/gpx+xml; do
  grep -q "^$type=.*$app_id\.desktop" /usr/share/applications/mimeinfo.cache \
    && ok "$type opens Pinmarq" || fail "$type is not associated with $app_id.desktop"
done
grep -q ':application/x-tomtom-ov2:\*\.ov2$' /usr/share/mime/globs2 \
  && ok "the system's MIME database knows *.ov2" || fail "the system's MIME database lacks *.ov2"

if /usr/bin/pinmarq-cli --help > "$work/help.txt" && grep -q 'convert IN OUT' "$work/help.txt"; then
  ok "/usr/bin/pinmarq-cli --help"
else
  fail "/usr/bin/pinmarq-cli --help"
fi
if /usr/bin/pinmarq-cli convert --codepage 1252 examples/mydrive-account.gz "$work/out.ov2" \
    && cmp -s "$work/out.ov2" examples/favourites.ov2; then
  ok "/usr/bin/pinmarq-cli converts the example download to examples/favourites.ov2"
else
  fail "/usr/bin/pinmarq-cli convert does not reproduce examples/favourites.ov2"
fi

# "dump" of the installed program writes the translators' template into the current folder, never
# into /usr/bin, where it would outlive the package; also as root, who could write there.
$sudo rm -f /usr/bin/langdump_en.txt
mkdir "$work/dump"
printed=$(cd "$work/dump" && $sudo env QT_QPA_PLATFORM=offscreen /usr/bin/pinmarq dump) || true
if [ -s "$work/dump/langdump_en.txt" ] && [ "$printed" = "$work/dump/langdump_en.txt" ] && [ ! -e /usr/bin/langdump_en.txt ]; then
  ok "/usr/bin/pinmarq dump wrote the template into the current folder and said so"
else
  fail "/usr/bin/pinmarq dump printed \"$printed\"; /usr/bin/langdump_en.txt $( [ -e /usr/bin/langdump_en.txt ] && echo exists || echo is absent)"
fi
$sudo rm -f /usr/bin/langdump_en.txt

if [ "$failures" -ne 0 ]; then
  echo "package-check: $failures check(s) failed" >&2
  exit 1
fi
echo "package-check: all checks passed"
