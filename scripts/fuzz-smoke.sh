#!/usr/bin/env bash
# Runs each libFuzzer target for a bounded time (FUZZ_SECONDS, default 60)
# from its seed corpus. Needs the tree built by scripts/sanitize.sh. New
# inputs go to a scratch folder, so the seeds in the repository stay as they are.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${RILLO3_SANITIZE_DIR:-$root/build-sanitize}"
seconds="${FUZZ_SECONDS:-60}"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for target in number_text calc_request roughness_list; do
  mkdir -p "$scratch/$target"
  start=$SECONDS
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=8192 -print_final_stats=1 "$scratch/$target" "$root/fuzz/corpus/$target" \
    2> "$scratch/$target.log" || { tail -40 "$scratch/$target.log"; echo "fuzz_$target failed"; exit 1; }
  echo "fuzz_$target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$target.log" | grep -o '[0-9]*$') runs in $((SECONDS - start)) s, no finding"
done
