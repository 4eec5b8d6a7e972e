#!/usr/bin/env python3
"""Writes the committed seeds of fuzz_structure_legacy (run from this folder)."""
import os
import struct
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "seeds", "fuzz_structure_legacy")
MAKE_FILE = os.path.join(HERE, "..", "tests", "data", "make_legacy_resfile.py")
BLOCK_KEY = bytes([0x3B, 0xA7, 0x5C, 0x19, 0xE2, 0x84, 0x6F, 0xD0, 0x2E, 0x91])  # security/LegacyUsersBlock.cpp

os.makedirs(OUT, exist_ok=True)


def write(name, mode, body):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(bytes([mode]) + body)


with tempfile.TemporaryDirectory() as tmp:
    for order in ("big", "little"):
        path = os.path.join(tmp, order)
        subprocess.run(["python3", MAKE_FILE, path, order], check=True)
        write("resfile_" + order, 0, open(path, "rb").read())


def pstring(text, size):
    raw = text.encode("mac_roman")
    return bytes([len(raw)]) + raw + bytes(size - 1 - len(raw))


def user(name, password):
    record = struct.pack("<i", 0) + pstring(name, 32) + pstring(password, 16) + pstring("Start", 32) + bytes(16)
    return record + struct.pack("<hhhhi", 3, 1, 2, 2001, 15001)


def group(name, members):
    return struct.pack("<h", len(members)) + pstring(name, 32) + struct.pack("<hh", len(members), 0) + \
        b"".join(struct.pack("<h", m) for m in members)


block = struct.pack("<Hhh", 0xA0A0, 2, 1) + user("Ann", "pw") + user("Bob", "") + group("Staff", [1, 2])
write("users_block", 1, bytes(b ^ BLOCK_KEY[i % len(BLOCK_KEY)] for i, b in enumerate(block)))

index = ('<?xml version="1.0" encoding="UTF-8" standalone="no" ?>\r\n<database>\r\n'
         '<ressource type="List_0x7473694c" id="1" name="a &quot;b&quot; &lt;c" little_endian="true" stamp="3" '
         'options="2" attributes="x" modification_time="2024-03-05T12:00:00.000Z" />\r\n'
         '<ressource type="0x312e4f46" id="-7" little_endian="false" stamp="4" modification_time="" />\r\n'
         '</database>\r\n')
write("export_index", 2, index.encode())
write("bundle", 3, bytes([30]) + struct.pack(">hIhh", 1, 7, 8, 9))

CATALOGUES = os.path.join(HERE, "..", "tests", "data", "make_catalogues.py")
CLASSIC = os.path.join(HERE, "..", "tests", "data", "make_classic_resfile.py")
with tempfile.TemporaryDirectory() as tmp:
    subprocess.run(["python3", CATALOGUES, tmp], check=True)
    for name in ("tpq7_little.bin", "tpq7_v6.bin", "tfq7_little.bin", "tfq7_v6.bin", "prq7_sound.bin"):
        write("catalogue_" + name.replace(".bin", ""), 4, open(os.path.join(tmp, name), "rb").read())
    path = os.path.join(tmp, "classic")
    subprocess.run(["python3", CLASSIC, path, "first"], check=True)
    write("classic_resfile", 5, open(path, "rb").read())
