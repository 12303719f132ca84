#!/usr/bin/env python3
"""Inputs of 1, 8 and 64 MiB through each address stage, the whole pipeline and
`kasutama-cli batch`: time should grow linearly with the size, and memory
should stay proportional to the input for a stage and flat for batch, which
streams. Prints one table per part, in Markdown.

    bench/scaling.py [--build build-scaling] [--sizes 1,8,64] [--runs 3]
                     [--stages fold,...] [--shapes realistic,...] [--no-batch]

It builds kasutama-scaling (bench/scaling/) and kasutama-cli in the build
folder (Release) unless --no-build is given. Peak memory is the maximum
resident set size that /usr/bin/time -v reports for the whole process, the
generated input included; time for a stage is the stage's own, measured inside
the driver, and for batch the whole run. Each figure is the best of --runs."""
import argparse
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STAGES = ["fold", "letters", "others", "kanji", "digits", "tidy", "address", "pipeline"]
SHAPES = ["realistic", "kanji-run", "numeral-unit", "letter-digit", "letters", "hyphens", "full-width", "marks"]
MIB = 1024 * 1024


def measured(command, stdout=subprocess.PIPE, limit=None):
    """Runs command under /usr/bin/time -v: (stdout, wall seconds, peak RSS in bytes), or None when it
    takes longer than `limit` seconds."""
    start = time.perf_counter()
    try:
        done = subprocess.run(["/usr/bin/time", "-v"] + command, stdout=stdout, stderr=subprocess.PIPE,
                              text=True, timeout=limit)
    except subprocess.TimeoutExpired:
        return None
    wall = time.perf_counter() - start
    if done.returncode not in (0, 1):
        sys.exit(f"{' '.join(command)} failed ({done.returncode}):\n{done.stderr}")
    rss = next(int(line.split(":")[1]) * 1024 for line in done.stderr.splitlines()
               if "Maximum resident set size" in line)
    return done.stdout, wall, rss


def best(runs, command, stdout=subprocess.PIPE, limit=None):
    results = []
    for _ in range(runs):
        result = measured(command, stdout, limit)
        if result is None:
            return None
        results.append(result)
    return min(results, key=lambda r: r[1])


def ratios(sizes, times):
    """Time growth between neighbouring sizes, beside the size growth: equal for linear time."""
    return " | ".join(f"{b / a if a > 0 else float('nan'):.1f} (x{y / x:g})"
                      for (x, a), (y, b) in zip(zip(sizes, times), list(zip(sizes, times))[1:]))


def stage_table(driver, sizes, runs, stages, shapes):
    # What the process takes with next to no input, subtracted before dividing by the input size.
    _, _, base = best(runs, [driver, "fold", "hyphens", "0.001"])
    print(f"\n## Address stages and pipeline (UTF-16 input; best of {runs}; baseline RSS {base / MIB:.1f} MiB)\n")
    head = " | ".join(f"{s} MiB: ms, RSS/in" for s in sizes)
    steps = " | ".join(f"time {a}->{b} MiB" for a, b in zip(sizes, sizes[1:]))
    print(f"| stage | shape | {head} | {steps} |")
    print("|---|---|" + "---|" * (2 * len(sizes) - 1))
    for stage in stages:
        for shape in shapes:
            cells, times = [], []
            for size in sizes:
                results = []
                for _ in range(runs):
                    out, _, rss = measured([driver, stage, shape, str(size)])
                    results.append((float(out.split()[4]), rss))
                seconds = min(r[0] for r in results)
                rss = min(r[1] for r in results)
                times.append(seconds)
                cells.append(f"{seconds * 1000:.2f}, {(rss - base) / (size * MIB):.2f}")
            print(f"| {stage} | {shape} | " + " | ".join(cells) + f" | {ratios(sizes, times)} |", flush=True)


ROWS = [("1000001", "３丁目２番１０号"), ("0600041", "北3条西4丁目"), ("1234567", "１２－３４ＡＢＣビル５Ｆ"),
        ("100-0001", "千代田１－１"), ("5300001", "二十三番地の五 Ａ棟１０１号室"),
        ("1500002", "\"渋谷２丁目, 21-1\""), ("9999999", "\"いわゆる\"\"VIP\"\"様\r\n方\"")]


def write_csv(path, shape, size):
    """A CSV file of about `size` bytes."""
    with open(path, "wb") as f:
        if shape in ("rows-utf8", "rows-cp932"):
            encoding = "utf-8" if shape == "rows-utf8" else "cp932"
            block = "".join(f"{p},{a}\r\n" for p, a in ROWS * 200).encode(encoding)
            f.write("郵便番号,住所\r\n".encode(encoding))
            written = 0
            while written < size:
                f.write(block)
                written += len(block)
        elif shape == "long-fields":
            # Every record holds a 16 KiB address of kanji numerals and units.
            line = ("1234567,\"" + "二十三番地の五" * 780 + "\"\n").encode()
            for _ in range(max(1, size // len(line))):
                f.write(line)
        elif shape == "open-quotes":
            # Every line opens a quote that never closes: each costs a recovery.
            f.write(b'"a\n' * max(1, size // 3))
        elif shape == "one-record":
            # A single quoted field as large as the file: memory follows the longest record.
            f.write(b"1234567,\"")
            chunk = ("三丁目" * 10000).encode()
            for _ in range(max(1, size // len(chunk))):
                f.write(chunk)
            f.write(b"\"\n")
        else:
            raise ValueError(shape)


def batch_table(cli, sizes, runs, limit):
    print(f"\n## kasutama-cli batch (file to /dev/null; best of {runs}; runs stopped after {limit} s)\n")
    head = " | ".join(f"{s} MiB: s, MB/s, peak RSS MiB" for s in sizes)
    steps = " | ".join(f"time {a}->{b} MiB" for a, b in zip(sizes, sizes[1:]))
    print(f"| input | {head} | {steps} |")
    print("|---|" + "---|" * (2 * len(sizes) - 1))
    with tempfile.TemporaryDirectory() as work:
        shapes = [(shape, sizes) for shape in ("rows-utf8", "rows-cp932", "long-fields", "one-record", "open-quotes")]
        # The quadratic case again at sizes it finishes, to show its growth.
        shapes.append(("open-quotes", [1 / 64, 1 / 32, 1 / 16]))
        for shape, mibs in shapes:
            cells, times = [], []
            for size in mibs:
                path = os.path.join(work, f"{shape}-{size}.csv")
                write_csv(path, shape, int(size * MIB))
                actual = os.path.getsize(path)
                with open(os.devnull, "w") as null:
                    result = best(runs, [cli, "batch", path, "--quiet"], stdout=null, limit=limit)
                os.remove(path)
                if result is None:
                    cells.extend([f"> {limit} s"] * (len(mibs) - len(cells)))
                    break
                _, wall, rss = result
                times.append(wall)
                cells.append(f"{wall:.3f}, {actual / wall / 1e6:.3g}, {rss / MIB:.1f}")
            label = shape if mibs is sizes else f"{shape} at " + ", ".join(f"{m * 1024:g} KiB" for m in mibs)
            growth = ratios(mibs, times) if len(times) == len(mibs) else " | ".join(["-"] * (len(mibs) - 1))
            print(f"| {label} | " + " | ".join(cells) + f" | {growth} |", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build-scaling"))
    parser.add_argument("--no-build", action="store_true")
    parser.add_argument("--sizes", default="1,8,64")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--stages", default=",".join(STAGES))
    parser.add_argument("--shapes", default=",".join(SHAPES))
    parser.add_argument("--no-batch", action="store_true")
    parser.add_argument("--limit", type=float, default=120, help="seconds after which a batch run is stopped")
    args = parser.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")]

    if not args.no_build:
        subprocess.run(["cmake", "-S", ROOT, "-B", args.build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                        "-DKASUTAMA_BUILD_BENCH=ON", "-DKASUTAMA_BUILD_TESTS=OFF", "-DKASUTAMA_BUILD_APP=OFF"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", args.build, "--target", "kasutama-scaling", "kasutama-cli"],
                       check=True, stdout=subprocess.DEVNULL)
    driver = os.path.join(args.build, "bench", "scaling", "kasutama-scaling")
    cli = os.path.join(args.build, "cli", "kasutama-cli")

    print("RSS/in: peak resident memory above the baseline, divided by the input size; the same figure at "
          "every size means memory grows in proportion to the input. Time a->b: how much longer the larger "
          "input took, beside how much larger it is; equal figures mean linear time.")
    stage_table(driver, sizes, args.runs, args.stages.split(","), args.shapes.split(","))
    if not args.no_batch:
        batch_table(cli, sizes, args.runs, args.limit)


if __name__ == "__main__":
    main()
