"""Compares a kept trace (gzip) with a new one; on a difference prints the
first turn and every field that differs there, and exits 1."""
import gzip
import json
import sys


def flatten(value, prefix=""):
    if isinstance(value, dict):
        for key, item in value.items():
            yield from flatten(item, f"{prefix}.{key}" if prefix else key)
    elif isinstance(value, list):
        for index, item in enumerate(value):
            yield from flatten(item, f"{prefix}[{index}]")
    else:
        yield prefix, value


def main(kept_path, new_path):
    with gzip.open(kept_path, "rt") as kept_file, open(new_path) as new_file:
        kept, new = kept_file.read().splitlines(), new_file.read().splitlines()
    for number, (a, b) in enumerate(zip(kept, new), 1):
        if a == b:
            continue
        fa, fb = dict(flatten(json.loads(a))), dict(flatten(json.loads(b)))
        print(f"first difference at line {number}:")
        for key in sorted(set(fa) | set(fb)):
            if fa.get(key) != fb.get(key):
                print(f"  {key}: kept {fa.get(key)!r}, now {fb.get(key)!r}")
        return 1
    if len(kept) != len(new):
        print(f"kept {len(kept)} lines, now {len(new)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
