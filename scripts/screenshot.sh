#!/usr/bin/env bash
# Makes docs/screenshot.png, the window after a calculation, for the README:
# starts the built program under Xvfb with settings of its own, types the
# worked trapezoid of the manual (depth for Q = 4.605 m3/s) and captures the
# window. The click positions are those of the window at its designed size.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${RILLO3_BUILD_DIR:-$root/build}"
out="${1:-$root/docs/screenshot.png}"
for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshot: needs $tool (xvfb, xdotool, imagemagick)" >&2; exit 1; }
done
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

cat >"$home/inside.sh" <<'SCRIPT'
set -euo pipefail
program="$1"; out="$2"
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  wid="$(xdotool search --onlyvisible --name 'Rillo' 2>/dev/null | head -1 || true)"
  [ -n "$wid" ] && break
  sleep 0.2
done
[ -n "$wid" ] || { echo "screenshot: the window did not appear" >&2; exit 1; }
sleep 1
type_into() {  # x y text: click a box, replace its text
  xdotool mousemove "$1" "$2" click 1
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$3"
}
# xdotool maps each character outside the keyboard's map on the fly and the
# first such key press can get lost: the title is typed twice.
type_into 500 69 "台形水路の水深（計算例）"
type_into 500 69 "台形水路の水深（計算例）"
type_into 250 143 "4.605"
type_into 245 194 "1000"
type_into 240 266 "0.015"
type_into 255 293 "1"
type_into 250 318 "2"
xdotool key Tab
sleep 2
geometry="$(xdotool getwindowgeometry --shell "$wid")"
eval "$geometry"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$out"
SCRIPT
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  xvfb-run -a -s "-screen 0 1280x900x24" bash "$home/inside.sh" "$build/app/rillo3" "$out" </dev/null
echo "screenshot: $out"
