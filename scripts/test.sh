#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: once as a normal
# build with warnings as errors, once under AddressSanitizer and UBSan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/install-deps.sh"

# The formatter is part of the build's hygiene.
if command -v clang-format >/dev/null; then
  mapfile -t sources < <(cd "$root" && git ls-files '*.cpp' '*.h' 2>/dev/null || true)
  if [ ${#sources[@]} -gt 0 ]; then
    (cd "$root" && clang-format --dry-run --Werror "${sources[@]}")
  fi
fi

run_suite() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -G Ninja -DKASUTAMA_WERROR=ON "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

run_suite "$root/build/ci" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DKASUTAMA_SANITIZE=ON

if [ -x "$root/scripts/fuzz-smoke.sh" ]; then
  "$root/scripts/fuzz-smoke.sh"
fi
