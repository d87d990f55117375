#!/usr/bin/env python3
"""Writes a seeded random input script for the runner: the player's controls
pressed and released, mouse moves, right-button orbits and stick readings,
changing every few turns, over the given number of turns."""
import random
import sys


def main():
    turns, seed = int(sys.argv[1]), int(sys.argv[2])
    rng = random.Random(seed)
    keys = ["KeyW", "KeyS", "KeyA", "KeyD", "KeySpace", "KeyShift", "KeyE", "MouseRight",
            "KeyUp", "KeyLeft", "KeyRight", "KeyDown", "JoyButton1", "KeyR", "KeyQ"]
    held = set()
    out = sys.stdout
    turn = 1
    while turn <= turns:
        for _ in range(rng.randint(1, 3)):
            key = rng.choice(keys)
            # R slows the world down; keep it short so an hour stays an hour.
            if key in held or (key == "KeyR" and rng.random() < 0.7):
                held.discard(key)
                out.write(f"{turn} -{key}\n")
            else:
                held.add(key)
                out.write(f"{turn} +{key}\n")
        if rng.random() < 0.3:
            out.write(f"{turn} mouse {rng.randint(-200, 1500)} {rng.randint(-200, 900)}\n")
        if rng.random() < 0.1:
            out.write(f"{turn} stick {rng.uniform(-1.2, 1.2):.3f} {rng.uniform(-1.2, 1.2):.3f}\n")
        if "KeyR" in held and rng.random() < 0.5:
            held.discard("KeyR")
            out.write(f"{turn} -KeyR\n")
        turn += rng.randint(1, 45)


main()
