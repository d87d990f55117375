#!/usr/bin/env python3
"""Reads a runner trace (one JSON object a line) from stdin and checks a long
run: the player exists and is always in one of the level's rooms at a finite
position, spare item slots taken by actors placed at run time are given back,
and the sound channels stay bounded and keep being reclaimed.

usage: soak_check.py ROOMS ITEM_COUNT TURNS [--need-spawns]"""
import json
import math
import sys

SPARE_SLOTS = 64
MAX_CHANNELS = 32


def fail(message):
    print(f"soak: FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def main():
    rooms, item_count, turns = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    need_spawns = "--need-spawns" in sys.argv
    lines = 0
    spawned = {}           # slot -> turn it was taken
    spawns = reclaims = 0
    max_spare = max_channels = 0
    channel_turns = silent_turns = 0
    player_rooms = set()
    for text in sys.stdin:
        t = json.loads(text)
        lines += 1
        turn = t["turn"]
        p = t["player"]
        if p is None:
            fail(f"turn {turn}: the level has no player")
        if not 0 <= p["room"] < rooms:
            fail(f"turn {turn}: the player is in room {p['room']} of {rooms}")
        if p["pos"] is None or any(v is None or not math.isfinite(v) for v in p["pos"]):
            fail(f"turn {turn}: the player's position is not finite: {p['pos']}")
        player_rooms.add(p["room"])
        now = {}
        for it in t["items"]:
            if it["index"] >= item_count:
                now[it["index"]] = it["type"]
            if not 0 <= it["room"] < rooms:
                fail(f"turn {turn}: item {it['index']} is in room {it['room']} of {rooms}")
        for slot in now:
            if slot not in spawned:
                spawns += 1
                spawned[slot] = turn
        for slot in list(spawned):
            if slot not in now:
                reclaims += 1
                del spawned[slot]
        max_spare = max(max_spare, len(now))
        if len(now) >= SPARE_SLOTS:
            fail(f"turn {turn}: every spare item slot is taken")
        ch = t["channels"]
        max_channels = max(max_channels, ch)
        if ch > 0:
            channel_turns += 1
        else:
            silent_turns += 1
    if lines != turns:
        fail(f"the trace has {lines} turns, not {turns}")
    # A slot held for a long time at the end would be a leak; a short-lived
    # actor may still be on its way.
    for slot, since in spawned.items():
        if turns - since > 30 * 60:
            fail(f"spare slot {slot} taken at turn {since} was never given back")
    if need_spawns and spawns == 0:
        fail("no actor was placed at run time")
    if max_channels >= MAX_CHANNELS:
        fail(f"the channel table filled up ({max_channels})")
    print(f"soak: {lines} turns; player in rooms {sorted(player_rooms)}; "
          f"{spawns} placed at run time, {reclaims} given back, at most {max_spare} at once; "
          f"channels at most {max_channels}, sound playing in {channel_turns} turns, "
          f"silence in {silent_turns}")


main()
