#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, installs it on this
# machine and runs the installed programs: rillo3calc on every example of the
# README (each answer the README shows must come back word for word), and the
# window briefly under Xvfb. A broken install rule or a missing dependency
# fails here. Call after scripts/test.sh, which builds build/ (or
# $RILLO3_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${RILLO3_BUILD_DIR:-$root/build}"
bash "$root/scripts/install-deps.sh"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

rm -f "$build"/rillo3_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/rillo3_*.deb)"
echo "package-check: $deb"
lintian --fail-on error --tag-display-limit 0 "$deb"

export DEBIAN_FRONTEND=noninteractive
# Recommends (Qt's translations) stay out: the check must not depend on the network.
$sudo apt-get install -y -qq --no-install-recommends --reinstall "$deb" >/dev/null
for program in /usr/bin/rillo3 /usr/bin/rillo3calc; do
  if ldd "$program" | grep -q 'not found'; then
    echo "package-check: $program misses libraries" >&2
    ldd "$program" >&2
    exit 1
  fi
done
desktop-file-validate /usr/share/applications/org.rillo3.Rillo3.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.rillo3.Rillo3.metainfo.xml >/dev/null
test -f /usr/share/rillo3/manual/index.html
rillo3calc --version
rillo3calc --help >/dev/null

# The README's examples: a ```json block that starts with {"section" is a
# request; a ```json block right after it is the answer it must give.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
awk -v dir="$work" '
  /^```json$/ { inside = 1; text = ""; next }
  /^```$/ && inside {
    inside = 0
    if (text ~ /^\{"section"/) { n++; file = dir "/request" n ".json"; printf "%s", text > file; close(file); last = n }
    else if (last) { file = dir "/answer" last ".json"; printf "%s", text > file; close(file); last = 0 }
    next
  }
  inside { text = text $0 "\n" }
  !inside && NF { last = 0 }' "$root/README.md"
count=0
for request in "$work"/request*.json; do
  [ -e "$request" ] || break
  count=$((count + 1))
  name="$(basename "$request" .json)"
  answer="$work/answer${name#request}.json"
  if ! rillo3calc --drawing "$work/$name.png" "$request" >"$work/$name.out"; then
    echo "package-check: README example $name failed:" >&2
    cat "$request" "$work/$name.out" >&2
    exit 1
  fi
  test -s "$work/$name.png"
  if [ -f "$answer" ] && ! diff -u "$answer" "$work/$name.out"; then
    echo "package-check: README example $name answers differently" >&2
    exit 1
  fi
done
if [ "$count" -eq 0 ]; then
  echo "package-check: no examples found in README.md" >&2
  exit 1
fi
echo "package-check: $count README examples ran with the installed rillo3calc"

# The window starts from the installed files and keeps running until stopped.
rc=0
timeout 5 xvfb-run -a /usr/bin/rillo3 >/dev/null 2>&1 || rc=$?
if [ "$rc" -ne 124 ]; then
  echo "package-check: the installed rillo3 ended with $rc instead of running" >&2
  exit 1
fi
echo "package-check: passed"
