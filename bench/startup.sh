#!/usr/bin/env bash
# Start-up of kasutama against a bare Qt window with the same widgets: the time
# from the start of the process until its window is viewable, and the peak
# resident memory once it is up. The bare window runs twice over: with Qt's
# default font, and with the fonts kasutama asks for. All take turns on one
# private Xvfb.
#
#   bench/startup.sh [RUNS]        (default 21 runs of each)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-21}
build="$root/build/startup-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKASUTAMA_BUILD_BENCH=ON \
  -DKASUTAMA_BUILD_TESTS=ON -DKASUTAMA_BUILD_APP=ON >/dev/null
cmake --build "$build" --target kasutama startup_bare_window startup_bare_window_fonts x11_run_window >/dev/null

title="郵便カスタマバーコードの生成"
export build title runs
"$root/tests/app/with_xvfb.sh" bash -c '
  set -euo pipefail
  measure() { "$build/tests/app/x11_run_window" "$title" 300 "$1"; }
  program() {
    case $1 in
    kasutama) echo "$build/app/kasutama" ;;
    bare) echo "$build/bench/startup/startup_bare_window" ;;
    bare+fonts) echo "$build/bench/startup/startup_bare_window_fonts" ;;
    esac
  }
  names=(kasutama bare bare+fonts)
  # One unmeasured start each, so all find the font caches warm.
  for name in "${names[@]}"; do measure "$(program "$name")" >/dev/null 2>&1; done
  # Each round rotates which program goes first, so none gains from its place.
  for i in $(seq "$runs"); do
    for j in 0 1 2; do
      name=${names[$(((i + j) % 3))]}
      line=$(measure "$(program "$name")" 2>/dev/null) && echo "$name $line"
    done
  done
' | python3 -c '
import re, statistics, sys
data = {}
for line in sys.stdin:
    name, rest = line.split(" ", 1)
    fields = dict(re.findall(r"(\w+)=([\d.]+)", rest))
    data.setdefault(name, []).append((float(fields["shown_ms"]), float(fields["peak_rss_kb"])))
med = {n: (statistics.median(t for t, _ in v), statistics.median(m for _, m in v)) for n, v in data.items()}
for n in ("kasutama", "bare", "bare+fonts"):
    q = statistics.quantiles([t for t, _ in data[n]], n=4)
    print(f"{n:10s} runs={len(data[n])} shown_ms median={med[n][0]:.1f} (quartiles {q[0]:.1f}-{q[2]:.1f})"
          f" peak_rss_kb median={med[n][1]:.0f}")
k = med["kasutama"]
for n in ("bare", "bare+fonts"):
    b = med[n]
    print(f"ratio kasutama/{n}: time {k[0] / b[0]:.2f}, peak memory {k[1] / b[1]:.2f}")
'
