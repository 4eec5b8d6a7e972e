"""The serving loop of the Python server peers of the request tests.

serve(order, handle, log): listens on 127.0.0.1 on a free port and prints it, accepts one
connection, and answers each request (header: 16-bit number, 32-bit body length, in the
byte order ">" or "<") with the (status, reply body) that handle(number, body) gives.
When the client closes the connection, prints the lines handle put in log.
"""
import socket
import struct


def serve(order, handle, log):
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

    while True:
        header = read(6)
        if header is None:
            break
        number, length = struct.unpack(order + "hI", header)
        body = read(length) if length else b""
        if body is None:
            break
        status, reply = handle(number, body)
        conn.sendall(struct.pack(order + "hI", status, len(reply)) + reply)
    conn.close()
    for line in log:
        print(line, flush=True)
