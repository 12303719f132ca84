#!/usr/bin/env bash
# CI's short fuzz run, after the sanitizer run of the test suite: builds the
# libFuzzer targets with clang under ASan and UBSan and runs each one for a
# fixed time on a copy of its seed corpus (the repository is never written).
# A crash, a hang, running out of memory or a broken rule fails the run.
# KASUTAMA_FUZZ_SECONDS sets the time per target (default 35).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${KASUTAMA_FUZZ_SECONDS:-35}
build="$root/build/fuzz-smoke"
"$root/scripts/install-deps.sh"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKASUTAMA_WERROR=ON -DKASUTAMA_BUILD_FUZZ=ON -DKASUTAMA_BUILD_APP=OFF -DKASUTAMA_BUILD_TESTS=OFF
cmake --build "$build" --target fuzzers -j "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
while read -r target; do
  [ -n "$target" ] || continue
  corpus="$work/$target/corpus"
  mkdir -p "$corpus" "$work/$target/artifacts"
  seeds="$root/fuzz/corpus/${target#fuzz_}"
  if [ -d "$seeds" ]; then cp -r "$seeds/." "$corpus/"; fi
  echo "== $target: ${seconds}s on $(find "$corpus" -type f | wc -l) seeds"
  if "$build/fuzz/$target" -max_total_time="$seconds" -max_len=8192 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/$target/artifacts/" "$corpus" >"$work/$target/log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^Done' "$work/$target/log" || true
  else
    failed=1
    echo "!! $target failed; the end of its log:"
    tail -n 60 "$work/$target/log"
    for artifact in "$work/$target/artifacts"/*; do
      [ -f "$artifact" ] || continue
      echo "!! reproducer $(basename "$artifact") (base64):"
      base64 "$artifact"
    done
  fi
done <"$build/fuzz/targets.txt"
exit "$failed"
