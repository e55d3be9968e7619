"""A real SMTP server for the tests: Debian's aiosmtpd on loopback (127.0.0.1 or ::1).

Listens on a free port and prints "READY <port>" once it accepts connections.
Every message received is written to the output folder as NNN.eml (the bytes of
the DATA section as the server read them, dot-stuffing undone) and NNN.json (the
envelope and the message as Python's e-mail parser understands it). Every login
attempt is appended to auth.log with whether the connection was encrypted.

Options:
  --out DIR            where messages go (required)
  --tls MODE           none | implicit (TLS from the first byte) | starttls
  --cert FILE --key FILE  the server certificate and key for TLS
  --user U --password P   offer AUTH LOGIN and accept only these credentials
  --auth-needs-tls     refuse AUTH before the connection is encrypted
"""
import argparse
import asyncio
import json
import os
import ssl
import sys
import warnings
from email import policy
from email.parser import BytesParser

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

# aiosmtpd warns about its own use of a field it is phasing out.
warnings.filterwarnings("ignore", category=DeprecationWarning)


def encrypted(server):
    return server.transport is not None and server.transport.get_extra_info("ssl_object") is not None


class Recorder:
    def __init__(self, out):
        self.out = out
        self.count = 0

    def _write(self, name, data):
        tmp = os.path.join(self.out, name + ".tmp")
        with open(tmp, "wb") as f:
            f.write(data)
        os.replace(tmp, os.path.join(self.out, name))

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        stem = "%03d" % self.count
        raw = envelope.original_content or b""
        msg = BytesParser(policy=policy.default).parsebytes(raw)
        body = msg.get_body(preferencelist=("plain",))
        attachments = []
        for part in msg.iter_attachments():
            attachments.append({
                "filename": part.get_filename() or "",
                "content": (part.get_payload(decode=True) or b"").hex(),
            })
        info = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "subject": str(msg.get("Subject", "")),
            "from": str(msg.get("From", "")),
            "to": str(msg.get("To", "")),
            "body": body.get_content() if body is not None else "",
            "attachments": attachments,
            "authenticated": bool(session.authenticated),
            "encrypted": encrypted(server),
            "defects": [str(d) for d in msg.defects],
        }
        self._write(stem + ".eml", raw)
        self._write(stem + ".json", json.dumps(info).encode("utf-8"))
        return "250 2.0.0 Message accepted"


def make_authenticator(out, user, password):
    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login == user.encode("utf-8")
              and auth_data.password == password.encode("utf-8"))
        with open(os.path.join(out, "auth.log"), "a", encoding="utf-8") as f:
            login = auth_data.login.decode("utf-8", "replace") if isinstance(auth_data, LoginPassword) else "?"
            f.write("%s %s %s\n" % (login, "encrypted" if encrypted(server) else "clear",
                                    "ok" if ok else "refused"))
        return AuthResult(success=ok)
    return authenticate


async def main():
    p = argparse.ArgumentParser()
    p.add_argument("--out", required=True)
    p.add_argument("--tls", default="none", choices=["none", "implicit", "starttls"])
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--user")
    p.add_argument("--password", default="")
    p.add_argument("--auth-needs-tls", action="store_true")
    p.add_argument("--address", default="127.0.0.1")
    a = p.parse_args()

    context = None
    if a.tls != "none":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(a.cert, a.key)

    kwargs = dict(hostname="localhost", ident="aiosmtpd test server",
                  auth_require_tls=a.auth_needs_tls)
    if a.user is not None:
        kwargs["authenticator"] = make_authenticator(a.out, a.user, a.password)
    if a.tls == "starttls":
        kwargs["tls_context"] = context
        kwargs["require_starttls"] = True

    handler = Recorder(a.out)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(handler, loop=loop, **kwargs),
        host=a.address, port=0,
        ssl=context if a.tls == "implicit" else None)
    port = server.sockets[0].getsockname()[1]
    print("READY %d" % port, flush=True)
    # Ends when the test closes our standard input (or kills us).
    await loop.run_in_executor(None, sys.stdin.read)
    server.close()


if __name__ == "__main__":
    asyncio.run(main())
