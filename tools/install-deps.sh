#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing, benchmarking and packaging Pinmarq need.
# Does nothing when all of them are present.
set -euo pipefail
packages=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev libgl-dev qt6-translations-l10n
  xvfb xauth imagemagick dbus at-spi2-core python3-pyatspi
  zlib1g-dev libzip-dev libpcre2-dev libpugixml-dev rapidjson-dev
  libicu-dev libqt6svg6
  libgtest-dev libbenchmark-dev
  gpsbabel hyperfine jq time python3 openssl
  clang-14 libclang-rt-14-dev
  dpkg-dev file lintian desktop-file-utils appstream shared-mime-info
  librsvg2-bin fonts-dejavu-core
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
