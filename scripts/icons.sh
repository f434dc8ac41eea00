#!/usr/bin/env bash
# Draws the PNG sizes of the program icon from packaging/icons/rillo3.svg
# (needs rsvg-convert, Debian package librsvg2-bin). Commit the pictures.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
icons="$root/packaging/icons"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$icons/rillo3.svg" -o "$icons/rillo3-$size.png"
done
echo "icons: PNG sizes in $icons"
