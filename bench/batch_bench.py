#!/usr/bin/env python3
"""Times `kasutama-cli batch` on a million realistic CP932 records beside
`iconv -f CP932 -t UTF-8` on the same file, and prints both and the ratio.

    bench/batch_bench.py [--cli build/release/cli/kasutama-cli] [--records 1000000]

The list is made once (a fixed seed) and kept in the work folder."""
import argparse
import os
import random
import shutil
import subprocess
import sys
import time

SURNAMES = ["佐藤", "鈴木", "髙橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤", "吉田", "山田",
            "佐々木", "山口", "松本", "井上", "木村", "林", "斎藤", "清水", "﨑山", "德永"]
GIVEN = ["太郎", "花子", "一郎", "美咲", "健太", "陽子", "翔", "由美", "大輔", "さくら", "隆", "恵"]
KANA = ["サトウ タロウ", "スズキ ハナコ", "タカハシ イチロウ", "タナカ ミサキ", "イトウ ケンタ"]
PLACES = [("東京都", "千代田区", "丸の内"), ("東京都", "新宿区", "西新宿"), ("大阪府", "大阪市北区", "梅田"),
          ("北海道", "札幌市中央区", "北一条西"), ("愛知県", "名古屋市中村区", "名駅"),
          ("福岡県", "福岡市博多区", "博多駅前"), ("神奈川県", "横浜市西区", "みなとみらい"),
          ("京都府", "京都市下京区", "烏丸通四条下る")]
BUILDINGS = ["", "", "", " ハイツ光", "　メゾン・ド・ソレイユ", " グランドタワー", "－コーポ＃", " ＡＢＣビル"]
KANJI = "一二三四五六七八九"
FULL = "０１２３４５６７８９"


def street(r):
    """The part after the town name, in the many ways people write it."""
    a, b, c = r.randrange(1, 10), r.randrange(1, 40), r.randrange(1, 30)
    room = r.randrange(101, 1210)
    kind = r.randrange(6)
    if kind == 0:
        s = f"{a}-{b}-{c}"
    elif kind == 1:
        s = "".join(FULL[int(d)] for d in str(a)) + "丁目" + "".join(FULL[int(d)] for d in str(b)) + "番" + \
            "".join(FULL[int(d)] for d in str(c)) + "号"
    elif kind == 2:
        s = f"{KANJI[a - 1]}丁目{b}番地{c}"
    elif kind == 3:
        s = f"{a}丁目{b}－{c}"
    elif kind == 4:
        s = f"{b}番地の{c}"
    else:
        s = f"{a}の{b}の{c}"
    building = r.choice(BUILDINGS)
    if building:
        s += building + (f"{room}号室" if r.randrange(2) else f" {room // 100}F")
    return s


def quote(field):
    if any(ch in field for ch in ',"\r\n'):
        return '"' + field.replace('"', '""') + '"'
    return field


def make_list(path, count):
    r = random.Random(20261218)
    with open(path, "wb") as f:
        rows = ["顧客番号,氏名,フリガナ,郵便番号,都道府県,市区町村,町域,番地・建物,電話番号,備考"]
        for i in range(count):
            pref, city, town = r.choice(PLACES)
            postal = f"{r.randrange(100, 999)}{r.randrange(0, 10000):04d}"
            if r.randrange(20) == 0:
                postal = postal[:3] + "-" + postal[3:]  # typed with a hyphen: a missing code
            note = r.choice(["", "", "", "至急", "①再送", "要確認, 不在票あり", "～12/25", 'いわゆる"VIP"'])
            rows.append(",".join(quote(x) for x in [
                f"C{i + 1:07d}", r.choice(SURNAMES) + " " + r.choice(GIVEN), r.choice(KANA), postal, pref, city,
                town, street(r), f"0{r.randrange(10, 99)}-{r.randrange(100, 9999)}-{r.randrange(1000, 9999)}",
                note]))
            if len(rows) >= 10000:
                f.write(("\r\n".join(rows) + "\r\n").encode("cp932"))
                rows = []
        if rows:
            f.write(("\r\n".join(rows) + "\r\n").encode("cp932"))


def best_of(runs, command, stdout=subprocess.DEVNULL):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        done = subprocess.run(command, stdout=stdout, stderr=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
        if done.returncode not in (0, 1):
            sys.exit(f"{command[0]} failed with status {done.returncode}")
        best = elapsed if best is None else min(best, elapsed)
    return best


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cli", default=os.path.join(here, "..", "build", "release", "cli", "kasutama-cli"))
    parser.add_argument("--records", type=int, default=1_000_000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--work", default=os.path.join(os.environ.get("TMPDIR", "/tmp"), "kasutama-bench"))
    args = parser.parse_args()

    os.makedirs(args.work, exist_ok=True)
    path = os.path.join(args.work, f"list-{args.records}.cp932.csv")
    if not os.path.exists(path):
        print(f"making {path} ...", flush=True)
        make_list(path + ".part", args.records)
        os.replace(path + ".part", path)
    size = os.path.getsize(path)

    # One core, as the aim is stated.
    pin = ["taskset", "-c", "0"] if shutil.which("taskset") else []
    batch = pin + [args.cli, "batch", path, "--postal", "郵便番号", "--address", "番地・建物", "--quiet"]
    iconv = pin + ["iconv", "-f", "CP932", "-t", "UTF-8", path]
    t_batch = best_of(args.runs, batch)
    t_iconv = best_of(args.runs, iconv)

    print(f"input: {args.records} records, {size / 1e6:.1f} MB CP932 (best of {args.runs} runs)")
    print(f"kasutama-cli batch: {t_batch:.3f} s  {args.records / t_batch / 1e6:.2f} M records/s")
    print(f"iconv CP932->UTF-8: {t_iconv:.3f} s  {size / t_iconv / 1e6:.0f} MB/s")
    print(f"ratio batch/iconv:  {t_batch / t_iconv:.2f}")


if __name__ == "__main__":
    main()
