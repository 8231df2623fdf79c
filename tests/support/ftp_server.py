#!/usr/bin/python3
# A loopback FTP peer for the tests: one user with a password on a temporary root,
# listening on a free port of 127.0.0.1 that it prints on its first line. --evil adds
# names to every folder listing that must never become local files; --slow sends and
# receives 32 KiB a second, so a transfer is still running when a test interrupts it;
# --rate sets another number of bytes a second (a peer that trickles).
import argparse
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

p = argparse.ArgumentParser()
p.add_argument("--root", required=True)
p.add_argument("--user", required=True)
p.add_argument("--password", required=True)
p.add_argument("--log", required=True)
p.add_argument("--evil", action="store_true")
p.add_argument("--slow", action="store_true")
p.add_argument("--rate", type=int, default=0)
a = p.parse_args()

logging.basicConfig(filename=a.log, level=logging.INFO, format="%(message)s")


class EvilFS(AbstractedFS):
    def format_mlsx(self, basedir, listing, perms, facts, ignore_err=True):
        for line in super().format_mlsx(basedir, listing, perms, facts, ignore_err):
            yield line
        for name in ("../evil", "a\\b", "/abs"):
            yield ("type=file;size=4;perm=r; %s\r\n" % name).encode("utf8")


auth = DummyAuthorizer()
auth.add_user(a.user, a.password, a.root, perm="elradfmwMT")
handler = FTPHandler
handler.authorizer = auth
handler.passive_ports = None
if a.evil:
    handler.abstracted_fs = EvilFS
if a.slow or a.rate:
    ThrottledDTPHandler.read_limit = a.rate or 32768
    ThrottledDTPHandler.write_limit = a.rate or 32768
    handler.dtp_handler = ThrottledDTPHandler
server = FTPServer(("127.0.0.1", 0), handler)
print(server.socket.getsockname()[1], flush=True)
sys.stdout.close()
server.serve_forever()
