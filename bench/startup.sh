#!/usr/bin/env bash
# Start-up of kasutama against a bare Qt window with the same widgets: the time
# from the start of the process until its window is viewable, and the peak
# resident memory once it is up. Both run alternately on one private Xvfb.
#
#   bench/startup.sh [RUNS]        (default 21 runs of each)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-21}
build="$root/build-app/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKASUTAMA_BUILD_BENCH=ON \
  -DKASUTAMA_BUILD_TESTS=ON -DKASUTAMA_BUILD_APP=ON >/dev/null
cmake --build "$build" --target kasutama startup_bare_window x11_run_window >/dev/null

title="郵便カスタマバーコードの生成"
export build title runs
"$root/tests/app/with_xvfb.sh" bash -c '
  set -euo pipefail
  measure() { "$build/tests/app/x11_run_window" "$title" 300 "$1"; }
  # One unmeasured start each, so both find the font caches warm.
  measure "$build/app/kasutama" >/dev/null 2>&1
  measure "$build/bench/startup/startup_bare_window" >/dev/null 2>&1
  for i in $(seq "$runs"); do
    line=$(measure "$build/app/kasutama" 2>/dev/null) && echo "kasutama $line"
    line=$(measure "$build/bench/startup/startup_bare_window" 2>/dev/null) && echo "bare $line"
  done
' | python3 -c '
import re, statistics, sys
data = {}
for line in sys.stdin:
    name, rest = line.split(" ", 1)
    fields = dict(re.findall(r"(\w+)=([\d.]+)", rest))
    data.setdefault(name, []).append((float(fields["shown_ms"]), float(fields["peak_rss_kb"])))
med = {n: (statistics.median(t for t, _ in v), statistics.median(m for _, m in v)) for n, v in data.items()}
for n in ("kasutama", "bare"):
    print(f"{n:9s} runs={len(data[n])} shown_ms median={med[n][0]:.1f} peak_rss_kb median={med[n][1]:.0f}")
k, b = med["kasutama"], med["bare"]
print(f"ratio kasutama/bare: time {k[0] / b[0]:.2f}, peak memory {k[1] / b[1]:.2f}")
'
