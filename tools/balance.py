#!/usr/bin/env python3
"""Coins and points a minute in each mode for three players: one who never taps, one who taps every N-th
frame, and the bot. Each run is `pellmora --headless --mode M --frames F --seed S` (with `--tap-every N` or
`--bot`), seeds 1-8, 18,000 frames (ten minutes at 30 a second); a minute is one of those ten, so a run
that dies early earns nothing after. Prints a Markdown table, then the bot's bosses killed a minute.

usage: tools/balance.py PELLMORA [--scene FILE] [--tap-every N] [--modes 0,1,2]
"""
import argparse
import subprocess

PLAYERS = [("no taps", []), ("tap every {n}", ["--tap-every"]), ("bot", ["--bot"])]


def run(binary, mode, seed, frames, extra):
    out = subprocess.run([binary, "--headless", "--mode", str(mode), "--frames", str(frames), "--seed", str(seed)] + extra,
                         check=True, capture_output=True, text=True).stdout
    return {k: v for k, v in (field.split("=", 1) for field in out.split())}


def main():
    p = argparse.ArgumentParser()
    p.add_argument("binary")
    p.add_argument("--scene")
    p.add_argument("--tap-every", type=int, default=15)
    p.add_argument("--modes", default="0,1,2")
    p.add_argument("--frames", type=int, default=18000)
    p.add_argument("--seeds", type=int, default=8)
    a = p.parse_args()
    minutes = a.frames / 30 / 60 * a.seeds
    scene = ["--scene", a.scene] if a.scene else []
    names = {0: "Endless", 1: "Sheets", 2: "Boss"}
    print("| Mode | Player | coins a minute | points a minute | deaths (8 runs) |")
    print("|---|---|---|---|---|")
    kills = {}
    for mode in (int(m) for m in a.modes.split(",")):
        for label, flags in PLAYERS:
            extra = flags + ([str(a.tap_every)] if flags == ["--tap-every"] else []) + scene
            coins = points = deaths = killed = 0
            for seed in range(1, a.seeds + 1):
                r = run(a.binary, mode, seed, a.frames, extra)
                coins += int(r["coins"])
                points += int(r["score"]) if int(r["deaths"]) == 0 else int(r["best"])
                deaths += int(r["deaths"])
                killed += int(r["bossesKilled"])
            kills[(mode, label)] = killed / minutes
            print(f"| {names[mode]} | {label.format(n=a.tap_every)} | {coins / minutes:.1f} | {points / minutes:.1f} | {deaths} |")
    for (mode, label), k in kills.items():
        if mode == 2:
            print(f"bosses killed a minute, {label.format(n=a.tap_every)}: {k:.2f}")


if __name__ == "__main__":
    main()
