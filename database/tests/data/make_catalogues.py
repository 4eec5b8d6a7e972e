#!/usr/bin/env python3
"""Writes the catalogue and parameters fixtures of the database tests into a folder.

usage: make_catalogues.py OUT_DIR

Method catalogues ('TPQ7'): tpq7_{little,big}.bin, the current form in either byte order;
tpq7_edited.bin, the little-endian catalogue after the edits the tests make; tpq7_v6.bin,
an older catalogue of 44-byte records, and tpq7_v6_converted.bin, its current form.
Form catalogues ('TFQ7'): tfq7_{little,big}.bin, tfq7_edited.bin, tfq7_v6.bin and
tfq7_v6_converted.bin, likewise. Parameters records ('PRQ7'): prq7_sound.bin (3 tables),
prq7_edited.bin (the version set to 23 and table 2's trigger to 77).
"""
import os
import struct
import sys

out_dir = sys.argv[1]
os.makedirs(out_dir, exist_ok=True)


def write(name, data):
    with open(os.path.join(out_dir, name), "wb") as f:
        f.write(data)


def pstring(text, size=32):
    raw = text.encode("mac_roman")[:31]
    return bytes([len(raw)]) + raw + bytes(size - 1 - len(raw))


# ---- 'TPQ7'
# name, id, owner, access, invisible, soap, wsdl, web, trashed, preemptive, shared, sql,
# server, rest scope, rest table
METHODS = [
    ("Alpha", 1, 2, 3, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0),
    ("\u00c9crire", 2, 0, 0, 0, 1, 1, 0, 0, 2, 0, 0, 1, 1, 4),
    ("Compiler_vars", 3, 0, -5, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0),
    ("(Old", 4, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 4),
]


def procrec(e, m):
    name, mid, owner, access, *flags = m
    return (pstring(name) + struct.pack(e + "iii", mid, owner, access) + bytes(flags[:10])
            + struct.pack(e + "H", flags[10]) + bytes(20))


def tpq7(e, methods):
    return struct.pack(e + "HHi", 0xFFFF, 0, len(methods)) + b"".join(procrec(e, m) for m in methods)


write("tpq7_little.bin", tpq7("<", METHODS))
write("tpq7_big.bin", tpq7(">", METHODS))
# Edits: method 2 renamed "Renamed"; method 9 added (a copy of Alpha's record); method 3 removed.
edited = [list(m) for m in METHODS]
edited[1][0] = "Renamed"
added = list(METHODS[0])
added[1] = 9
edited.append(added)
del edited[2]
write("tpq7_edited.bin", tpq7("<", [tuple(m) for m in edited]))

# Older form: name, id at 32, flags at 34, owner at 38, access at 40. Flags: bit 0
# invisible, 1 soap, 2 wsdl, 3 NOT web, 4 trashed, 6 shared.
OLD_METHODS = [("Old one", 5, 0b1000010, 7, -2), ("(Gone", 6, 0b0011000, 0, 0)]
old = b"".join(pstring(n) + struct.pack("<hhhhhh", i, f, 0, o, a, 0) for n, i, f, o, a in OLD_METHODS)
write("tpq7_v6.bin", old)
# Converted as version 16: trashed (bit 4) and shared (bit 6) are read; web is bit 3 clear.
converted = [("Old one", 5, 7, -2, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0),
             ("(Gone", 6, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0)]
write("tpq7_v6_converted.bin", tpq7("<", converted))

# ---- 'TFQ7'
def rform(e, name, fid, method, owner=0, access=0, ftype=1, trashed=0):
    r = bytearray(282)
    r[0:32] = pstring(name)
    struct.pack_into(e + "iiiiiiiiI", r, 32, fid, method, 11, 12, 13, owner, access, 14, 99)
    struct.pack_into(e + "h", r, 88, ftype)
    r[90], r[91] = 1, 2
    r[92:212] = bytes(range(120))
    r[212:220] = b"\xff\x00\xff\x00\xff\x00\xff\x00"
    r[221] = trashed
    struct.pack_into(e + "ii", r, 228, 3, 4)
    struct.pack_into(e + "23h", r, 236, *range(100, 123))
    return bytes(r)


FORMS = [("Input", 10, 100, 0, 2), ("List", 11, 0, 5, 0), ("Form1", 12, 0, 0, 0)]


def tfq7(e, forms, defaults=(1, 2), room=False):
    body = struct.pack(e + "iii", len(forms), *defaults) + b"".join(rform(e, *f) for f in forms)
    return body + (bytes(282) if room else b"")


write("tfq7_little.bin", tfq7("<", FORMS))
write("tfq7_big.bin", tfq7(">", FORMS))
# Edits: form 11 renamed "Liste \u00e9", form 13 added (a copy of Form1's record), form 10
# removed (the default input form: no default left; the output form List is now first).
ef = [list(f) for f in FORMS]
ef[1][0] = "Liste \u00e9"
ef.append(["Form1", 13, 0, 0, 0])
del ef[0]
write("tfq7_edited.bin", tfq7("<", [tuple(f) for f in ef], defaults=(-1, 1), room=True))

# Older form: 6-byte header, 270-byte records.
def old_rform(name, fid, method, marker, ftype, flags209, b207):
    b = bytearray(270)
    b[0:32] = pstring(name)
    struct.pack_into("<hhhhhhhhh", b, 32, fid, 21, 22, 23, 24, 25, 26, 27, 28)
    struct.pack_into("<hhhh", b, 40, method, 0, 0, 0)
    struct.pack_into("<hhh", b, 44, 31, 32, 33)
    b[50:170] = bytes(range(1, 121))
    b[170] = 9
    struct.pack_into("<h", b, 192, marker)
    struct.pack_into("<h", b, 196, ftype)
    struct.pack_into("<i", b, 198, 555)
    b[207], b[208], b[209] = b207, 4, flags209
    struct.pack_into("<hh", b, 218, 5, 6)
    b[222:268] = bytes(range(46))
    b[268] = 1
    return bytes(b)


old_forms = [old_rform("Old form", 3, 8, 2004, 5, 0b10000001, 1), old_rform("Plain", 4, 0, 0, 3, 0, 0)]
write("tfq7_v6.bin", struct.pack("<hhh", 2, 1, 2) + b"".join(old_forms))


def converted_rform(b, version_a, version_b):
    r = bytearray(282)
    r[0:32] = b[0:32]
    for k, at in enumerate([32, 40, 34, 36, 38, 44, 46, 48]):
        struct.pack_into("<i", r, 32 + 4 * k, struct.unpack_from("<h", b, at)[0])
    marker = struct.unpack_from("<h", b, 192)[0]
    if marker in (13877, 2004):
        struct.pack_into("<i", r, 64, struct.unpack_from("<i", b, 198)[0])
        ftype = struct.unpack_from("<h", b, 196)[0]
        struct.pack_into("<h", r, 88, ftype if ftype <= 6 else 0)
    r[90] = b[208] if (version_b > 14 or marker == 2004) else 0
    r[91] = b[170]
    r[92:212] = b[50:170]
    for bit in range(8):
        r[212 + bit] = 0xFF if b[209] >> bit & 1 else 0
    r[220] = b[268]
    r[221] = 0xFF if version_a >= 15 and b[207] & 1 else 0
    struct.pack_into("<ii", r, 228, *struct.unpack_from("<hh", b, 218))
    r[236:282] = b[222:268]
    return bytes(r)


write("tfq7_v6_converted.bin",
      struct.pack("<iii", 2, 1, 2) + b"".join(converted_rform(b, 15, 14) for b in old_forms))

# ---- 'PRQ7'
def prq7(version, triggers, title=1):
    header = bytearray(94)
    struct.pack_into("<Hhi", header, 0, 4444, len(triggers), version)
    struct.pack_into("<I", header, 16, 500)
    header[64] = title
    header[90] = 0x5A  # a byte nobody names: carried unchanged
    entries = b""
    for n, trigger in enumerate(triggers, 1):
        e = bytearray(24)
        e[0:4] = b"keep"
        struct.pack_into("<iiI", e, 12, 1, trigger, 1000 + n)
        entries += bytes(e)
    return bytes(header) + entries


write("prq7_sound.bin", prq7(22, [0, 5, 0]))
write("prq7_edited.bin", prq7(23, [0, 77, 0]))
