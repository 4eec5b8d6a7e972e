#!/usr/bin/env python3
"""Writes a classic resource file (big-endian header, data, map with type, reference and
name lists) holding 'STR#' lists and other resources.

usage: make_classic_resfile.py OUT WHICH [damaged]
WHICH: "first" or "second", the two files the chain tests stack. "damaged": the map is
cut short so that its lists point past the end of the file.
"""
import struct
import sys

out, which = sys.argv[1], sys.argv[2]
damaged = len(sys.argv) > 3


def str_list(*items):
    body = struct.pack(">H", len(items))
    for item in items:
        raw = item.encode("mac_roman")
        body += bytes([len(raw)]) + raw
    return body


FILES = {
    # type, id, name or None, data
    "first": [("STR#", 12, "Errors", str_list("one", "two", "tr\u00e8s")),
              ("STR#", 13, None, str_list("only in first")),
              ("TEXT", 1, "Hello", b"first hello"),
              ("TEXT", 2, None, b"first two")],
    "second": [("STR#", 12, None, str_list("uno", "dos", "tres", "cuatro")),
               ("TEXT", 1, None, b"second hello"),
               ("ICON", 5, None, b"\x00\x01")],
}
resources = FILES[which]

data = b""
offsets = []
for _, _, _, payload in resources:
    offsets.append(len(data))
    data += struct.pack(">I", len(payload)) + payload

types = []
for rtype, _, _, _ in resources:
    if rtype not in types:
        types.append(rtype)

names = b""
type_list = struct.pack(">H", len(types) - 1)
ref_lists = b""
ref_base = 2 + 8 * len(types)
for rtype in types:
    members = [i for i, r in enumerate(resources) if r[0] == rtype]
    type_list += rtype.encode("mac_roman") + struct.pack(">HH", len(members) - 1, ref_base + len(ref_lists))
    for i in members:
        _, rid, name, _ = resources[i]
        name_offset = 0xFFFF
        if name is not None:
            name_offset = len(names)
            raw = name.encode("mac_roman")
            names += bytes([len(raw)]) + raw
        ref_lists += struct.pack(">hHI", rid, name_offset, offsets[i] & 0xFFFFFF) + b"\0\0\0\0"

data_start = 256
map_start = data_start + len(data)
type_list_offset = 28
name_list_offset = type_list_offset + len(type_list) + len(ref_lists)
resource_map = (bytes(16) + bytes(4) + struct.pack(">hHHH", 0, 0, type_list_offset, name_list_offset)
                + type_list + ref_lists + names)
if damaged:
    resource_map = resource_map[:type_list_offset + 4]
header = struct.pack(">IIII", data_start, map_start, len(data), len(resource_map))
with open(out, "wb") as f:
    f.write(header + bytes(data_start - 16) + data + resource_map)
