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
import socket
import struct
import sys

order = ">" if sys.argv[1] == "big" else "<"
server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
server.bind(("127.0.0.1", 0))
server.listen(1)
print(server.getsockname()[1], flush=True)
server.settimeout(30)
conn, _ = server.accept()
conn.settimeout(30)


def read(n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            return None
        data += chunk
    return data


log = []
while True:
    header = read(6)
    if header is None:
        break
    number, length = struct.unpack(order + "hI", header)
    body = read(length) if length else b""
    if body is None:
        break
    if number != 71 or length != 11:
        log.append("bad")
        conn.sendall(struct.pack(order + "hI", 1, 0))
        continue
    set_flag, table, selector, value = struct.unpack("=Bhii", body)
    log.append("%d %d %d %d" % (selector, table, set_flag, value))
    result = (selector * 100000 + value * 10 + set_flag) & 0xFFFFFFFF
    conn.sendall(struct.pack(order + "hI", 0, 4) + struct.pack(order + "I", result))
conn.close()
for line in log:
    print(line, flush=True)
