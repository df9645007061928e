#!/usr/bin/env bash
# Installs every Debian package the build, the content pipeline and the tests need.
# Idempotent: packages already present are not touched. Works as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git clang-format ccache
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libtinyxml2-dev libutfcpp-dev libdevil-dev
  libgl-dev libgl1-mesa-dri libegl-dev
  libcairo2-dev libpng-dev libfreetype-dev libvorbis-dev libogg-dev
  xvfb xauth xdotool imagemagick x11-utils xfonts-base
  /usr/bin/python3 python3-psd-tools python3-pil
  fonts-dejavu-core fonts-cabin fonts-cabinsketch
  desktop-file-utils appstream dpkg-dev file groff-base
)

missing=()
for p in "${PACKAGES[@]}"; do
  case "$p" in /*) [ -e "$p" ] || missing+=(python3-minimal); continue ;; esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  SUDO=sudo
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
