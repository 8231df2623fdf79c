# An SMTP server on loopback for the mail tests (aiosmtpd). It records the connections,
# the AUTH commands (mechanism only) and every message, parsed by Python's email package,
# in a JSON file after each event, and prints "READY <port>" once it listens. --echo
# answers a refused login by quoting the password it got, plain, percent-encoded and in
# the base64 of the AUTH PLAIN credentials.
import argparse
import asyncio
import base64
import email
import json
import os
import ssl
import sys
import urllib.parse
from email import policy

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

ap = argparse.ArgumentParser()
ap.add_argument("--state", required=True)
ap.add_argument("--tls", choices=["none", "starttls", "implicit"], default="none")
ap.add_argument("--require-starttls", action="store_true")
ap.add_argument("--auth", action="store_true")
ap.add_argument("--auth-without-tls", action="store_true")
ap.add_argument("--user", default="")
ap.add_argument("--password", default="")
ap.add_argument("--cert", default="")
ap.add_argument("--key", default="")
ap.add_argument("--drop-after", type=int, default=0)
ap.add_argument("--echo", action="store_true")
args = ap.parse_args()

state = {"connections": 0, "auth_commands": [], "logins": [], "messages": []}


def save():
    tmp = args.state + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(state, f, ensure_ascii=False)
    os.replace(tmp, args.state)


def part_info(p):
    info = {"type": p.get_content_type(), "charset": p.get_content_charset(), "filename": p.get_filename()}
    if p.get_content_maintype() == "text":
        info["text"] = p.get_content()
    else:
        info["data"] = base64.b64encode(p.get_payload(decode=True) or b"").decode("ascii")
    return info


class Handler:
    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content or envelope.content
        msg = email.message_from_bytes(raw, policy=policy.default)
        frm = msg["From"]
        rec = {
            "mail_from": envelope.mail_from,
            "rcpt": list(envelope.rcpt_tos),
            "from": str(frm) if frm is not None else None,
            "from_name": frm.addresses[0].display_name if frm is not None and frm.addresses else None,
            "to": str(msg["To"]) if msg["To"] is not None else None,
            "cc": str(msg["Cc"]) if msg["Cc"] is not None else None,
            "bcc": str(msg["Bcc"]) if msg["Bcc"] is not None else None,
            "subject": str(msg["Subject"]) if msg["Subject"] is not None else None,
            "date": msg["Date"] is not None,
            "message_id": msg["Message-ID"] is not None,
            "content_type": msg.get_content_type(),
            "parts": [part_info(p) for p in msg.walk() if not p.is_multipart()],
            "defects": len(msg.defects),
        }
        state["messages"].append(rec)
        save()
        if args.drop_after and len(state["messages"]) == args.drop_after:
            # Closed once the reply below has been written.
            asyncio.get_event_loop().call_soon(server.transport.close)
        return "250 OK"


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login == args.user.encode()
          and auth_data.password == args.password.encode())
    login = auth_data.login.decode("utf-8", "replace") if isinstance(auth_data, LoginPassword) else ""
    state["logins"].append({"mechanism": mechanism, "login": login, "ok": ok})
    save()
    if not ok and args.echo and isinstance(auth_data, LoginPassword):
        pw = auth_data.password.decode("utf-8", "replace")
        plain = base64.b64encode(b"\0" + auth_data.login + b"\0" + auth_data.password).decode()
        quoted = urllib.parse.quote(pw, safe="")
        return AuthResult(success=False, handled=False,
                          message="535 5.7.8 %s / %s / %s / %s refused" % (login, pw, quoted, plain))
    return AuthResult(success=ok)


class PeerSMTP(SMTP):
    def connection_made(self, transport):
        if self._original_transport is None:  # not the TLS layer of a STARTTLS
            state["connections"] += 1
            save()
        super().connection_made(transport)

    async def smtp_AUTH(self, arg):
        state["auth_commands"].append(arg.split()[0].upper() if arg else "")
        save()
        return await super().smtp_AUTH(arg)


def context():
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(args.cert, args.key)
    return ctx


def factory():
    kw = {"hostname": "peer.test"}
    if args.tls == "starttls":
        kw["tls_context"] = context()
        kw["require_starttls"] = args.require_starttls
    if args.auth:
        kw["auth_required"] = True
        kw["authenticator"] = authenticator
        kw["auth_require_tls"] = not args.auth_without_tls and args.tls == "starttls"
    return PeerSMTP(Handler(), **kw)


async def main():
    loop = asyncio.get_running_loop()
    server = await loop.create_server(factory, "127.0.0.1", 0,
                                      ssl=context() if args.tls == "implicit" else None)
    save()
    port = server.sockets[0].getsockname()[1]
    print("READY %d" % port, flush=True)
    # Ends with its parent: stdin closes when the test goes.
    reader = asyncio.StreamReader()
    await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(reader), sys.stdin)
    await reader.read()
    server.close()


asyncio.run(main())
