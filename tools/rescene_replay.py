#!/usr/bin/env python3
"""Points a replay at an edited scene file: rewrites the scene checksum in its header and the file's own
checksum, leaving the inputs and the state hashes alone. Replaying the result then proves (or disproves)
that the edit left play unchanged; use it for scene edits that are not meant to alter play (a comment, a
price), never to paper over a real difference.

usage: tools/rescene_replay.py SCENE REPLAY [REPLAY ...]   (rewrites each REPLAY in place)
"""
import struct
import sys

FNV_OFFSET, FNV_PRIME = 0xcbf29ce484222325, 0x100000001b3
SCENE_CHECKSUM_AT = 8 + 4 + 8 + 4 + 4  # after "PMREPLAY", version, seed, mode, stockCap


def fnv1a64(data: bytes) -> int:
    h = FNV_OFFSET
    for b in data:
        h = ((h ^ b) * FNV_PRIME) & 0xFFFFFFFFFFFFFFFF
    return h


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as f:
        scene = fnv1a64(f.read())
    for path in sys.argv[2:]:
        with open(path, "rb") as f:
            data = bytearray(f.read())
        if len(data) < SCENE_CHECKSUM_AT + 16 or data[:8] != b"PMREPLAY":
            print(f"{path}: not a replay file", file=sys.stderr)
            return 2
        stored, = struct.unpack_from("<Q", data, len(data) - 8)
        if stored != fnv1a64(data[:-8]):
            print(f"{path}: bad checksum, left alone", file=sys.stderr)
            return 2
        struct.pack_into("<Q", data, SCENE_CHECKSUM_AT, scene)
        struct.pack_into("<Q", data, len(data) - 8, fnv1a64(data[:-8]))
        with open(path, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
