#!/usr/bin/python3
# A loopback FTP peer for the tests: one user with a password on a temporary root,
# listening on a free port of 127.0.0.1 that it prints on its first line. --evil adds
# names to every folder listing that must never become local files; --slow sends and
# receives 32 KiB a second, so a transfer is still running when a test interrupts it;
# --rate sets another number of bytes a second (a peer that trickles).
# --echo answers a failed login by quoting the password it got: first percent-encoded and
# in base64 (as "user:password"), then plainly across byte 200 of a long line.
import argparse
import base64
import logging
import sys
import urllib.parse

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
p.add_argument("--echo", action="store_true")
p.add_argument("--rate", type=int, default=0)
a = p.parse_args()

logging.basicConfig(filename=a.log, level=logging.INFO, format="%(message)s")


class EvilFS(AbstractedFS):
    def format_mlsx(self, basedir, listing, perms, facts, ignore_err=True):
        for line in super().format_mlsx(basedir, listing, perms, facts, ignore_err):
            yield line
        for name in ("../evil", "a\\b", "/abs"):
            yield ("type=file;size=4;perm=r; %s\r\n" % name).encode("utf8")


class EchoHandler(FTPHandler):
    failures = 0

    def handle_auth_failed(self, msg, password):
        EchoHandler.failures += 1
        if EchoHandler.failures % 2:
            pair = base64.b64encode(("%s:%s" % (self.username, password)).encode()).decode()
            text = "User %s / password %s refused (%s)" % (self.username, urllib.parse.quote(password, safe=""), pair)
        else:
            text = "Login refused " + "." * 166 + " password " + password + " refused"
        self.respond("530 " + text)
        self.username = ""


auth = DummyAuthorizer()
auth.add_user(a.user, a.password, a.root, perm="elradfmwMT")
handler = EchoHandler if a.echo else FTPHandler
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
