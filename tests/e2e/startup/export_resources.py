#!/usr/bin/env python3
"""Writes a resource export of a structure, as the structure's resource export does:
    export_resources.py <structure> <folder> [TYPE:ID ...]
"AllResources.xml" and one folder a type ("PRQ7_0x37515250") with "<id>.blob" files. The
resources named after the folders are left out; an extra resource "XTRA" 7 is added."""
import os
import sqlite3
import struct
import sys

structure, folder, leave_out = sys.argv[1], sys.argv[2], set(sys.argv[3:])


def type_folder(t):
    chars = struct.pack(">I", t).decode("latin-1")
    swapped = struct.unpack("<I", struct.pack(">I", t))[0]
    return f"{chars}_0x{swapped:08x}" if chars.isalnum() else f"0x{swapped:08x}"


rows = sqlite3.connect(structure).execute("SELECT F1, F2, F3, F4 FROM T1 WHERE F1 > 1").fetchall()
rows.append((struct.unpack(">I", b"XTRA")[0], 7, b"extra resource", 1))
lines = ['<?xml version="1.0" encoding="UTF-8" standalone="no" ?>', "<database>"]
for t, i, data, native in rows:
    name = struct.pack(">I", t).decode("latin-1")
    if f"{name}:{i}" in leave_out:
        continue
    os.makedirs(f"{folder}/{type_folder(t)}", exist_ok=True)
    with open(f"{folder}/{type_folder(t)}/{i}.blob", "wb") as f:
        f.write(data or b"")
    little = "true" if native else "false"
    lines.append(f'<ressource type="{type_folder(t)}" id="{i}" little_endian="{little}" stamp="1" modification_time=""/>')
lines.append("</database>")
with open(f"{folder}/AllResources.xml", "w") as f:
    f.write("\r\n".join(lines) + "\r\n")
