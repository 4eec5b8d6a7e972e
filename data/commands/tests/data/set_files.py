#!/usr/bin/env python3
"""Writes set files the way other writers made them, into the folder given.

other.set    the current form from a writer of the other byte order: the 8-byte header
             big-endian, then "Q707", the version and the set in big-endian order
             (records 1, 3 and 70 of a set whose stream form is 'Q7ST', table, word count,
             64-bit words), current record 5.
old.set      the older form: bit count 80, then 80 / 8 + 2 bytes of bits (records 0, 9, 79),
             current record 2.
oldempty.set the older empty set: bit count 0 and two bytes.
Refused files: short.set (6 bytes), past.set (a bit count past the end of the file),
badmagic.set, version2.set, words.set (a word count past the end of the file),
negative.set (a negative bit count).
"""
import os
import struct
import sys

folder = sys.argv[1]


def write(name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def stream_form(order, records, table=4):
    words = [0] * (max(records) // 64 + 1)
    for r in records:
        words[r // 64] |= 1 << (r % 64)
    tag = struct.unpack(">i", b"Q7ST")[0]
    return struct.pack(order + "iii", tag, table, len(words)) + b"".join(struct.pack(order + "Q", w) for w in words)


def current(order, records, current_record=5, version=1, magic=b"Q707"):
    header = struct.pack(">ii", current_record, 0)
    if order == "<":
        magic = magic[::-1]
    return header + magic + struct.pack(order + "hh", version, 0) + stream_form(order, records)


other = "<" if sys.byteorder == "big" else ">"
write("other.set", current(other, [1, 3, 70]))
bits = bytearray(80 // 8 + 2)
for r in (0, 9, 79):
    bits[r // 8] |= 1 << (r % 8)
write("old.set", struct.pack(">ii", 2, 80) + bytes(bits))
write("oldempty.set", struct.pack(">ii", -1, 0) + b"\0\0")
write("short.set", struct.pack(">ih", 1, 0))
write("past.set", struct.pack(">ii", 1, 1000000) + b"\xff" * 10)
write("badmagic.set", current(other, [1], magic=b"XXXX"))
write("version2.set", current(other, [1], version=2))
truncated = current(other, [1, 3, 70])
write("words.set", truncated[: len(truncated) - 4])
write("negative.set", struct.pack(">ii", 1, -8) + b"\0" * 8)
