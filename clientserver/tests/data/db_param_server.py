#!/usr/bin/env python3
"""A server peer of request 71 (database parameters) for the client's tests.

Usage: db_param_server.py big|little. Listens on 127.0.0.1 on a free port, prints the port,
serves one connection with headers in the given byte order, and checks each request: number
71 and an 11-byte body in the client's byte order (u8 set, i16 table, i32 selector, i32
value). A good request is answered with status 0 and selector * 100000 + value * 10 + set
(a signed 32-bit integer in the server's order); anything else with status 1 and no body.
When the client closes the connection, prints one line per request received
("selector table set value", or "bad") and exits.
"""
import struct
import sys

from request_peer import serve

order = ">" if sys.argv[1] == "big" else "<"
log = []


def handle(number, body):
    if number != 71 or len(body) != 11:
        log.append("bad")
        return 1, b""
    set_flag, table, selector, value = struct.unpack("=Bhii", body)
    log.append("%d %d %d %d" % (selector, table, set_flag, value))
    result = (selector * 100000 + value * 10 + set_flag) & 0xFFFFFFFF
    return 0, struct.pack(order + "I", result)


serve(order, handle, log)
