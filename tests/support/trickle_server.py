#!/usr/bin/python3
# A loopback HTTP peer that trickles: listens on a free port of 127.0.0.1 that it prints
# on its first line; to every request it sends a status line and headers announcing
# --length body bytes at once, then the body one byte every --interval milliseconds.
import argparse
import socket
import sys
import threading
import time

p = argparse.ArgumentParser()
p.add_argument("--length", type=int, default=60)
p.add_argument("--interval", type=int, default=100)
p.add_argument("--type", default="application/ipp")
a = p.parse_args()

srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
srv.bind(("127.0.0.1", 0))
srv.listen(8)
print(srv.getsockname()[1], flush=True)
sys.stdout.close()


def serve(c):
    try:
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = c.recv(4096)
            if not chunk:
                return
            data += chunk
        c.sendall(("HTTP/1.1 200 OK\r\nContent-Type: %s\r\nContent-Length: %d\r\n\r\n"
                   % (a.type, a.length)).encode("ascii"))
        for _ in range(a.length):
            time.sleep(a.interval / 1000.0)
            c.sendall(b"\x01")
    except OSError:
        pass
    finally:
        c.close()


while True:
    conn, _ = srv.accept()
    threading.Thread(target=serve, args=(conn,), daemon=True).start()
