"""HTTP and HTTPS services: the server-address service, the client configuration, a protobuf
POST service answering RawPacket bodies, scriptable account-service JSON replies, and a few
plain endpoints for testing HTTP clients (status codes, delays, gzip, cookies, echo).
"""
import base64
import gzip
import json
import os
import re
import ssl
import threading
import time
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from . import envelope as env
from .state import CommandError, payload_of

SERVICE_KEY = "bod_ndefz_diluno"
CONTENT_PREFIX = "/content/"
# Placeholder in the update-control XML for the content base URL of this devserver.
CONTENT_PLACEHOLDER = "{content}"
# Files of a version folder that are not content (left out of its generated file list).
NOT_CONTENT = ("filelist.txt", "filelist.bundle", "readme.xml")
SESSION_HEADER = "X-Brenzo-Session-Token"
PROTOBUF_TYPE = "application/x-protobuf"
MAX_REQUEST_BODY = 64 * 1024 * 1024
MAX_DELAY_MS = 60000
MAX_BYTES = 64 * 1024 * 1024
# Reply bodies go out in pieces of this size, so that the log shows a long download's progress.
SEND_PIECE = 64 * 1024

# Codes of the server-address service besides 0 (devserver's own choice).
CODE_BAD_REQUEST = 1
CODE_UNKNOWN_GAME = 2


class Reply:
    def __init__(self, status=200, body=b"", content_type="application/json", headers=None):
        self.status = status
        self.body = body
        self.content_type = content_type
        self.headers = list(headers or [])


def json_reply(obj, status=200, headers=None):
    return Reply(status, json.dumps(obj, ensure_ascii=False).encode("utf-8"), "application/json", headers)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def version_string(self):
        return "club-devserver"

    # --- plumbing ---------------------------------------------------------------------------
    def log_message(self, fmt, *args):
        self.server.state.log("%s %s" % (self.server.scheme, fmt % args))

    def _read_body(self):
        if "chunked" in self.headers.get("Transfer-Encoding", "").lower():
            parts, total = [], 0
            while True:
                size = int(self.rfile.readline().split(b";")[0].strip() or b"0", 16)
                if size == 0:
                    while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                        pass
                    return b"".join(parts)
                total += size
                if total > MAX_REQUEST_BODY:
                    raise ValueError("request body too large")
                parts.append(self.rfile.read(size))
                self.rfile.readline()
        length = int(self.headers.get("Content-Length") or 0)
        if length < 0 or length > MAX_REQUEST_BODY:
            raise ValueError("bad Content-Length")
        return self.rfile.read(length) if length else b""

    def _send(self, reply, entry=None):
        """Sends the reply; the request's log entry (if any) follows the body as it goes out."""
        self.send_response(reply.status)
        self.send_header("Content-Type", reply.content_type)
        self.send_header("Content-Length", str(len(reply.body)))
        for name, value in reply.headers:
            self.send_header(name, value)
        # Noted before the headers go out: a client that has the reply may read the log at once.
        if entry is not None:
            self.server.state.note_http_reply(entry, reply.status, len(reply.body))
        self.end_headers()
        if self.command == "HEAD":
            return
        for start in range(0, len(reply.body), SEND_PIECE):
            piece = reply.body[start:start + SEND_PIECE]
            self.wfile.write(piece)
            if entry is not None:
                self.server.state.note_http_sent(entry, len(piece))

    def _handle(self):
        state = self.server.state
        url = urllib.parse.urlsplit(self.path)
        try:
            body = self._read_body()
        except (ValueError, OSError) as exc:
            self.close_connection = True
            self._send(Reply(400, str(exc).encode(), "text/plain"))
            return
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        entry = {
            "scheme": self.server.scheme, "method": self.command, "path": url.path, "query": url.query,
            "headers": [[k, v] for k, v in self.headers.items()],
            "body_b64": base64.b64encode(body).decode(), "body_len": len(body),
        }
        state.record_http(entry)
        try:
            reply = self.server.services.route(self, url.path, query, body)
        except Exception as exc:  # a bad request never ends the server
            state.log("%s %s failed: %r" % (self.command, url.path, exc))
            reply = Reply(500, ("devserver error: %r" % exc).encode(), "text/plain")
        self._send(reply, entry)

    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = _handle


class HttpServer(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, services, scheme, tls_context=None):
        self.services = services
        self.state = services.state
        self.scheme = scheme
        self.tls_context = tls_context
        super().__init__(("127.0.0.1", 0), Handler)

    def finish_request(self, request, client_address):
        # The TLS handshake runs here, on the request's own thread, so a stalled client
        # never blocks the accept loop.
        if self.tls_context is None:
            super().finish_request(request, client_address)
            return
        request.settimeout(10)
        try:
            tls = self.tls_context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError) as exc:
            self.state.log("https handshake failed: %s" % exc)
            return
        with tls:
            tls.settimeout(None)
            super().finish_request(tls, client_address)

    def handle_error(self, request, client_address):
        self.state.log("http connection from %s:%d ended with an error" % client_address)


class HttpServices:
    """The routes, shared by the HTTP and the HTTPS server."""

    def __init__(self, state, control):
        self.state = state
        self.control = control
        self.servers = []

    def serve(self, scheme, tls_context=None):
        server = HttpServer(self, scheme, tls_context)
        threading.Thread(target=server.serve_forever, args=(0.1,), name=scheme, daemon=True).start()
        self.servers.append(server)
        return server.server_address[1]

    def stop(self):
        for server in self.servers:
            server.shutdown()
            server.server_close()

    # --- routing ------------------------------------------------------------------------------
    def route(self, handler, path, query, body):
        method = handler.command
        if path == "/control" and method == "POST" and handler.server.scheme == "http":
            return json_reply(self.control.execute_text(body))
        if path == "/ports" and method == "GET":
            return json_reply(self.state.ports)
        rule = self.state.take_rule(self.state.json_rules, path, self.state.cond)
        if rule is not None:
            return self.scripted_json(rule)
        if path == "/api/v2/get-server-addr" and method == "POST":
            return self.server_addr(body)
        if path == "/client/config" and method == "GET":
            return self.client_config(query)
        if path.startswith(CONTENT_PREFIX) and method in ("GET", "HEAD"):
            return self.content(handler, path[len(CONTENT_PREFIX):])
        if path.startswith("/test/"):
            return self.test_endpoint(handler, path[len("/test/"):], query, body)
        if method == "POST" and handler.headers.get("Content-Type", "").split(";")[0].strip() == PROTOBUF_TYPE:
            return self.protobuf(handler, body)
        return Reply(404, b"not found", "text/plain")

    def delay(self, rule):
        ms = min(max(0, int(rule.get("delay_ms", 0))), MAX_DELAY_MS)
        if ms:
            time.sleep(ms / 1000.0)

    def encipher_json(self, value):
        text = json.dumps(value, ensure_ascii=False).encode("utf-8")
        return base64.b64encode(self.state.cipher.encrypt(text)).decode()

    # --- account-service JSON -------------------------------------------------------------------
    def server_addr_data(self):
        opts, ports = self.state.options, self.state.ports
        if opts.val is not None:
            val = opts.val
        elif opts.update_control:
            val = json.dumps({SERVICE_KEY: self.control_xml(ports)}, ensure_ascii=False)
        else:
            val = ""
        data = {"server_addr": "127.0.0.1", "server_port": ports.get("socket"),
                "http_addr": "127.0.0.1", "http_port": ports.get("https"),
                "encrypt": bool(opts.encrypt), "val": val}
        for key, value in opts.server_addr_data.items():
            if value is None:
                data.pop(key, None)
            else:
                data[key] = value
        return data

    def server_addr(self, body):
        try:
            request = json.loads(body.decode("utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError):
            request = None
        if not isinstance(request, dict) or request.get("key") != SERVICE_KEY:
            return json_reply({"code": CODE_BAD_REQUEST, "msg": "bad request"})
        game_id = request.get("game_id")
        if isinstance(game_id, bool) or game_id != self.state.settings.game_id:
            return json_reply({"code": CODE_UNKNOWN_GAME, "msg": "unknown game id"})
        return json_reply({"code": 0, "msg": "success", "data": self.encipher_json(self.server_addr_data())})

    def client_config(self, query):
        keys = [k for part in query.get("keys", []) for k in part.split(",") if k]
        values = dict(self.state.options.client_config)
        values[SERVICE_KEY] = self.control_xml(self.state.ports)
        return json_reply({"code": 0, "msg": "success", "data": {k: values[k] for k in keys if k in values}})

    def control_xml(self, ports):
        base = "http://127.0.0.1:%d/content" % ports.get("http", 0)
        return self.state.options.update_control.replace(CONTENT_PLACEHOLDER, base)

    # --- content folders ------------------------------------------------------------------------
    def content_path(self, rest):
        """The file or folder under the content folder, or None when outside it or not given."""
        root = self.state.options.content_dir
        if not root:
            return None
        rel = urllib.parse.unquote(rest)
        if "\0" in rel or rel.startswith("/"):
            return None
        root = os.path.realpath(root)
        target = os.path.realpath(os.path.join(root, rel))
        if target != root and not target.startswith(root + os.sep):
            return None
        return target

    @staticmethod
    def file_list(folder):
        """The JSON file list of a version folder: every file below it but the list, readme and packages."""
        entries = []
        for base, dirs, files in os.walk(folder):
            dirs.sort()
            for name in sorted(files):
                full = os.path.join(base, name)
                rel = os.path.relpath(full, folder).replace(os.sep, "/")
                if rel in NOT_CONTENT or name.endswith(".7z"):
                    continue
                with open(full, "rb") as f:
                    data = f.read()
                entries.append({"DataPath": rel, "CRC": zlib.crc32(data) & 0xFFFFFFFF, "Size": len(data),
                                "StreamFile": False})
        return {"FileList": entries}

    def content(self, handler, rest):
        target = self.content_path(rest)
        if target is None:
            return Reply(404, b"not found", "text/plain")
        if os.path.isfile(target):
            with open(target, "rb") as f:
                data = f.read()
            # One "bytes=N-" range (what resuming downloaders send) gets 206 with Content-Range.
            match = re.fullmatch(r"bytes=(\d+)-", handler.headers.get("Range", "").strip())
            if match:
                start = int(match.group(1))
                if start >= len(data):
                    return Reply(416, b"", "text/plain", [("Content-Range", "bytes */%d" % len(data))])
                return Reply(206, data[start:], "application/octet-stream",
                             [("Content-Range", "bytes %d-%d/%d" % (start, len(data) - 1, len(data)))])
            return Reply(200, data, "application/octet-stream")
        folder, name = os.path.split(target)
        if name == "filelist.txt" and os.path.isdir(folder):
            return json_reply(self.file_list(folder))
        return Reply(404, b"not found", "text/plain")

    def scripted_json(self, rule):
        self.delay(rule)
        if rule.get("body") is not None:
            return Reply(rule.get("status", 200), rule["body"], rule.get("content_type", "application/json"))
        reply = dict(rule.get("reply", {}))
        if rule.get("encrypt_data", True) and isinstance(reply.get("data"), (dict, list)):
            reply["data"] = self.encipher_json(reply["data"])
        return json_reply(reply, rule.get("status", 200))

    # --- protobuf POST --------------------------------------------------------------------------
    def protobuf(self, handler, body):
        token = self.state.options.session_token
        try:
            info = env.decode_packet(body)
        except ValueError:
            info = None
        if info is None or not info["has_rawAny"] or info["id"] is None:
            return self.pb_reply(env.MSG_ERROR, env.encode_error(400, "bad envelope"), token, 400)
        rule = self.state.take_rule(self.state.pb_rules, info["id"], self.state.cond) or {}
        self.delay(rule)
        token = rule.get("session_token", token)
        status = int(rule.get("status", 200))
        if rule.get("body") is not None:
            return Reply(status, rule["body"], rule.get("content_type", PROTOBUF_TYPE), self.token_header(token))
        kind = rule.get("action", "builtin")
        if kind == "error":
            payload = env.encode_error(rule.get("code", 1), rule.get("message", ""))
            return self.pb_reply(env.MSG_ERROR, payload, token, status)
        if kind == "reply":
            return self.pb_reply(rule.get("reply_id", info["id"]), rule["payload"], token, status)
        if info["id"] == env.MSG_TIME_SYNC_REQUEST:
            payload = env.encode_time_sync_response(time.time() * 1000.0, self.state.options.time_zone)
            return self.pb_reply(env.MSG_TIME_SYNC_RESPONSE, payload, token, status)
        # Everything else, the ping included, comes back as it went.
        return self.pb_reply(info["id"], info["raw"] if info["has_raw"] else None, token, status)

    @staticmethod
    def token_header(token):
        return [] if token is None else [(SESSION_HEADER, token)]

    def pb_reply(self, msg_id, payload, token, status=200):
        return Reply(status, env.encode_packet(msg_id, payload), PROTOBUF_TYPE, self.token_header(token))

    @staticmethod
    def parse_pb_rule(args):
        rule = {k: v for k, v in args.items() if k not in ("cmd", "id", "payload_b64", "payload_hex",
                                                             "body_b64", "body_hex")}
        kind = rule.setdefault("action", "builtin")
        if kind not in ("builtin", "reply", "error"):
            raise CommandError("unknown action %r" % kind)
        rule["payload"] = payload_of(args, default=b"")
        rule["body"] = payload_of(args, "body")
        return rule

    @staticmethod
    def parse_json_rule(args):
        path = args.get("path")
        if not isinstance(path, str) or not path.startswith("/"):
            raise CommandError("path must start with /")
        if not isinstance(args.get("reply", {}), dict):
            raise CommandError("reply must be an object")
        rule = {k: v for k, v in args.items() if k not in ("cmd", "path", "body_b64", "body_hex")}
        rule["body"] = payload_of(args, "body")
        if rule["body"] is None and isinstance(args.get("body_text"), str):
            rule["body"] = args["body_text"].encode("utf-8")
        return path, rule

    # --- endpoints for HTTP client tests --------------------------------------------------------
    def test_endpoint(self, handler, rest, query, body):
        name, _, arg = rest.partition("/")
        if name == "echo":
            return json_reply({"method": handler.command, "path": handler.path,
                               "headers": [[k, v] for k, v in handler.headers.items()],
                               "body": body.decode("utf-8", "replace"), "body_len": len(body)})
        if name == "status" and arg.isdigit() and 100 <= int(arg) <= 599:
            return Reply(int(arg), ("status %s" % arg).encode(), "text/plain")
        if name == "delay" and arg.isdigit():
            time.sleep(min(int(arg), MAX_DELAY_MS) / 1000.0)
            return Reply(200, b"delayed", "text/plain")
        if name == "bytes" and arg.isdigit() and int(arg) <= MAX_BYTES:
            return Reply(200, bytes(i % 251 for i in range(int(arg))), "application/octet-stream")
        if name == "gzip":
            text = ("gzip body line\n" * 200).encode()
            accepts = "gzip" in handler.headers.get("Accept-Encoding", "") or query.get("force") == ["1"]
            if accepts:
                return Reply(200, gzip.compress(text), "text/plain", [("Content-Encoding", "gzip")])
            return Reply(200, text, "text/plain")
        if name == "cookie" and arg == "set":
            headers = [("Set-Cookie", "%s=%s; Path=/" % (k, v[0])) for k, v in sorted(query.items())]
            return Reply(200, b"cookies set", "text/plain", headers)
        if name == "cookie" and arg == "get":
            return json_reply({"cookie": handler.headers.get("Cookie", "")})
        return Reply(404, b"no such test endpoint", "text/plain")


def make_tls_context(cert_file, key_file):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.minimum_version = ssl.TLSVersion.TLSv1_2
    ctx.load_cert_chain(cert_file, key_file)
    return ctx

