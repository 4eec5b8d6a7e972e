#!/usr/bin/env python3
"""A server peer for the requests of sets (26 to 32, 34 to 38) and named selections (21 to 24).

Usage: named_server.py big|little. Listens on 127.0.0.1 on a free port, prints the port,
serves one connection in the given byte order and keeps the sets and named selections it is
sent. Each body is read field by field as the client must write it and must be used up
exactly; a body that does not read is answered with status 99 and logged as "bad N". An
unknown name is answered with status 39. When the client closes, prints one line per
request, then exits.

Engine forms: a set is 'Q7ST', table, word count and 64-bit words; a selection 'Q7SL',
table, count and record numbers; the engine context data 'Q7CX' and 16 bytes.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../../clientserver/tests/data"))
from request_peer import serve  # noqa: E402

order = ">" if sys.argv[1] == "big" else "<"
SET_TAG = struct.unpack(">i", b"Q7ST")[0]
SEL_TAG = struct.unpack(">i", b"Q7SL")[0]
CTX_TAG = struct.unpack(">i", b"Q7CX")[0]


class Bad(Exception):
    pass


class Body:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, fmt):
        size = struct.calcsize(order + fmt)
        if self.pos + size > len(self.data):
            raise Bad()
        values = struct.unpack_from(order + fmt, self.data, self.pos)
        self.pos += size
        return values[0] if len(values) == 1 else values

    def name(self):
        n = self.take("i")
        if n < 0 or n > 1000:
            raise Bad()
        return "".join(chr(self.take("H")) for _ in range(n))

    def set_data(self):
        tag, table, words = self.take("iii")
        if tag != SET_TAG:
            raise Bad()
        records = set()
        for w in range(words):
            bits = self.take("Q")
            records |= {w * 64 + b for b in range(64) if bits >> b & 1}
        return table, records

    def selection_data(self):
        tag, table, count = self.take("iii")
        if tag != SEL_TAG:
            raise Bad()
        return table, [self.take("i") for _ in range(count)]

    def states(self):
        count = self.take("i")
        for _ in range(count):
            self.take("B")

    def done(self):
        if self.pos != len(self.data):
            raise Bad()


def set_form(table, records):
    words = [0] * ((max(records) // 64 + 1) if records else 0)
    for r in records:
        words[r // 64] |= 1 << (r % 64)
    return struct.pack(order + "iii", SET_TAG, table, len(words)) + b"".join(struct.pack(order + "Q", w) for w in words)


def selection_form(table, records):
    return struct.pack(order + "iii", SEL_TAG, table, len(records)) + b"".join(struct.pack(order + "i", r) for r in records)


def text(records):
    return ",".join(str(r) for r in sorted(records)) if isinstance(records, set) else ",".join(map(str, records))


sets = {}        # name: [table, records, current, position]
selections = {}  # name: [table, records, position]
log = []


class Unknown(Exception):
    pass


def find(store, name):
    if name not in store:
        raise Unknown()
    return store[name]


def handle(number, b):
    if number == 26:
        name, table, record = b.name(), b.take("h"), b.take("i")
        b.done()
        s = find(sets, name)
        log.append("26 %s %d %d" % (name, table, record))
        return struct.pack(order + "hB", s[0], 1 if record in s[1] else 0)
    if number == 27:
        name = b.name()
        b.done()
        count = len(find(sets, name)[1])
        log.append("27 %s" % name)
        return struct.pack(order + "i", count)
    if number == 28:
        name, table, current, position, kind = b.name(), b.take("h"), b.take("i"), b.take("i"), b.take("B")
        _, records = b.set_data() if kind == 0 else b.selection_data()
        b.done()
        sets[name] = [table, set(records), current, position]
        log.append("28 %s %d %d %d %d %s" % (name, table, current, position, kind, text(records)))
        return b""
    if number == 29:
        name, table = b.name(), b.take("h")
        b.done()
        sets[name] = [table, set(), -1, -1]
        log.append("29 %s %d" % (name, table))
        return b""
    if number == 30:
        name, table, record, add = b.name(), b.take("h"), b.take("i"), b.take("B")
        b.done()
        s = find(sets, name)
        (s[1].add if add else s[1].discard)(record)
        log.append("30 %s %d %d %d" % (name, table, record, add))
        return b""
    if number == 31:
        name, table, first, last, one = b.name(), b.take("h"), b.take("i"), b.take("i"), b.take("B")
        _, records = b.selection_data()
        b.done()
        find(sets, name)[1].update(records[first:last + 1])
        log.append("31 %s %d %d %d %d %s" % (name, table, first, last, one, text(records)))
        return b""
    if number == 32:
        name, table = b.name(), b.take("h")
        b.done()
        find(sets, name)[1].clear()
        log.append("32 %s %d" % (name, table))
        return b""
    if number == 34:
        name = b.name()
        b.done()
        s = find(sets, name)
        log.append("34 %s" % name)
        return struct.pack(order + "hiii", s[0], s[2], s[3], 0x00070003) + set_form(s[0], s[1])
    if number == 35:
        name = b.name()
        b.done()
        find(sets, name)
        del sets[name]
        log.append("35 %s" % name)
        return b""
    if number == 36:
        name, go = b.name(), b.take("B")
        if go:
            b.states()
        b.done()
        s = find(sets, name)
        log.append("36 %s %d" % (name, go))
        return struct.pack(order + "hi", s[0], s[3]) + selection_form(s[0], sorted(s[1]))
    if number == 37:
        op = b.take("h")
        operands = []
        for _ in range(2):
            kind = chr(b.take("B"))
            if kind == "n":
                name = b.name()
                operands.append(("n" + name, find(sets, name)))
            else:
                table = b.take("h")
                t, records = b.set_data()
                operands.append(("s%d" % table, [t, records]))
        result = chr(b.take("B"))
        result_name = b.name() if result == "n" else None
        b.done()
        (na, a), (nb, other) = operands
        r = a[1] & other[1] if op == 1 else a[1] | other[1] if op == 2 else a[1] - other[1]
        log.append("37 %d %s %s %s" % (op, na, nb, "n" + result_name if result_name else "s"))
        if result_name:
            sets[result_name] = [a[0], r, -1, -1]
            return b""
        return struct.pack(order + "h", a[0]) + set_form(a[0], r)
    if number == 38:
        source, target = b.name(), b.name()
        b.done()
        s = find(sets, source)
        sets[target] = [s[0], set(s[1]), s[2], s[3]]
        log.append("38 %s %s" % (source, target))
        return b""
    if number == 21:
        name, go = b.name(), b.take("B")
        if go:
            b.states()
        b.done()
        s = find(selections, name)
        log.append("21 %s %d" % (name, go))
        return struct.pack(order + "hi", s[0], s[2]) + selection_form(s[0], s[1])
    if number == 22:
        name = b.name()
        b.done()
        find(selections, name)
        del selections[name]
        log.append("22 %s" % name)
        return b""
    if number == 23:
        name, mode, table, position = b.name(), b.take("B"), b.take("h"), b.take("i")
        part = chr(b.take("B"))
        records = None
        if part == "s":
            _, records = b.selection_data()
            part = chr(b.take("B"))
        if part != "f" or b.take("i") != CTX_TAG:
            raise Bad()
        for _ in range(16):
            b.take("B")
        if chr(b.take("B")) != ".":
            raise Bad()
        b.done()
        selections[name] = [table, records or [], position]
        log.append("23 %s %d %d %d %s" % (name, mode, table, position, "-" if records is None else text(records)))
        return b""
    if number == 24:
        name = b.name()
        b.done()
        s = find(selections, name)
        log.append("24 %s" % name)
        return struct.pack(order + "hiBi", s[0], s[2], 0, 0x00090001) + selection_form(s[0], s[1])
    raise Bad()


def answer(number, body):
    try:
        return 0, handle(number, Body(body))
    except Unknown:
        log.append("unknown %d" % number)
        return 39, b""
    except Bad:
        log.append("bad %d" % number)
        return 99, b""


serve(order, answer, log)
