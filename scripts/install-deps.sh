#!/usr/bin/env bash
# Installs with apt whatever the build, the program and the tests need and
# this machine lacks. Every other script calls this one; keep the list here.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev qt6-translations-l10n
  libgtest-dev libbenchmark-dev
  libmimalloc-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
  xvfb xauth
  libuemf-dev
  clang libclang-rt-14-dev
  poppler-utils
  parallel
  desktop-file-utils appstream lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
