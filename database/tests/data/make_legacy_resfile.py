#!/usr/bin/env python3
"""Writes a legacy resource file ('DDUX') in big- or little-endian order.

usage: make_legacy_resfile.py OUT big|little [signature] [variant]
variant: "plain" (default), "negative-count" (a type count of -1), "count-past-end"
(a type claiming more entries than the map holds), "data-past-end" (an entry whose data
block reaches past the end of the file).
"""
import struct
import sys

out, order = sys.argv[1], sys.argv[2]
signature = sys.argv[3] if len(sys.argv) > 3 else "DDUX"
variant = sys.argv[4] if len(sys.argv) > 4 else "plain"
e = ">" if order == "big" else "<"


def fourcc(text):
    return struct.unpack(">I", text.encode("mac_roman"))[0]


def pstring(text, size):
    raw = text.encode("mac_roman")
    return bytes([len(raw)]) + raw + bytes(size - 1 - len(raw))


def nam_table(names):
    by_type = {}
    for (rtype, rid), name in names.items():
        by_type.setdefault(rtype, []).append((rid, name))
    body = struct.pack(e + "I", len(by_type))
    for rtype, entries in by_type.items():
        body += struct.pack(e + "II", fourcc(rtype), len(entries))
        for rid, name in entries:
            body += struct.pack(e + "h", rid) + pstring(name, 32)
    return body


# (type, id, data in this file's order, stamp)
resources = [
    ("TEST", 128, b"hello, world", 3000000000),
    ("TEST", -2, b"", 0xFFFFFFFF),
    ("FLTR", 5, struct.pack(e + "H", 0x1234) + b"\x01\x02\x03\x04", 100),
    ("CUST", 1, struct.pack(e + "20H", *range(20)) + struct.pack(e + "2I", 0x01020304, 0x05060708)
     + struct.pack(e + "2H", 0xAABB, 0xCCDD), 200),
]
names = {("TEST", 128): "Héllo", ("FLTR", 5): "Filter"}
resources.append(("NAM#", 128, nam_table(names), 1))

blob = bytearray(4160)  # header, then the page table's room at 64
entries = []
for rtype, rid, data, stamp in resources:
    while len(blob) % 64:
        blob.append(0)
    position = len(blob)
    blob += struct.pack(e + "HIh", 0x4446, fourcc(rtype), rid) + data
    entries.append((rtype, rid, position, 8 + len(data), stamp))
while len(blob) % 64:
    blob.append(0)

by_type = {}
for rtype, rid, position, length, stamp in entries:
    by_type.setdefault(rtype, []).append((rid, position, length, stamp))
type_count = -1 if variant == "negative-count" else len(by_type)
map_bytes = struct.pack(e + "h", type_count)
for rtype, items in by_type.items():
    count = len(items) + (50 if variant == "count-past-end" and rtype == "FLTR" else 0)
    map_bytes += struct.pack(e + "hI", count, fourcc(rtype))
    for rid, position, length, stamp in items:
        if variant == "data-past-end" and rtype == "FLTR":
            length = 0x7FFFFFF0
        map_bytes += struct.pack(e + "IIIHhI", 0, position, length, 0, rid, stamp)
map_position = len(blob)
blob += map_bytes
end = (len(blob) + 63) // 64 * 64
blob += bytes(end - len(blob))
header = struct.pack(e + "IIIII", fourcc(signature), end, map_position, 64, len(map_bytes))
blob[0:len(header)] = header
with open(out, "wb") as f:
    f.write(blob)
