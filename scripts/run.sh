#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts the window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKASUTAMA_BUILD_TESTS=OFF
cmake --build "$root/build/release"
if [ -x "$root/build/release/app/kasutama" ]; then
  exec "$root/build/release/app/kasutama" "$@"
fi
exec "$root/build/release/cli/kasutama-cli" "$@"
