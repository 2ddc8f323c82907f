#!/usr/bin/env bash
# Times whole processes that render one chart (start-up, zone loading and exit included) with
# hyperfine, beside a process that does nothing as the floor, then reports the peak memory of
# one-chart processes. Usage: process_bench.sh PATH_TO_one_chart
set -euo pipefail
program=${1:?usage: process_bench.sh PATH_TO_one_chart}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
hyperfine -N --warmup 20 --runs 200 \
  "$program svg 1000 $out/line.svg" "$program png 1000 $out/line.png" true
for args in "png 1000" "svg 1000" "png 100000" "svg 100000" "png 1000000" "svg 1000000"; do
  # shellcheck disable=SC2086
  kib=$(/usr/bin/time -f %M "$program" $args "$out/chart" 2>&1 >/dev/null | tail -1)
  echo "peak memory, $args: $kib KiB"
done
