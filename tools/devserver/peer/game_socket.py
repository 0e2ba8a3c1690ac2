"""The game server's socket: frames of a 4-byte little-endian signed body length and a RawPacket body.

Each connection has a reader thread (frames in, built-in answers and test rules) and a sender
thread that writes scheduled frames in due order, one whole frame at a time, so a frame sent in
slow pieces is never interleaved with another.
"""
import base64
import heapq
import itertools
import os
import socket
import struct
import threading
import time

from . import envelope as env
from .cipher import CipherError
from .state import CommandError, payload_of

MAX_BODY = 16 * 1024 * 1024


class Connection:
    _ids = itertools.count(1)

    def __init__(self, server, sock, peer):
        self.server = server
        self.state = server.state
        self.sock = sock
        self.peer = peer
        self.id = next(Connection._ids)
        self.encrypt = bool(self.state.options.encrypt)  # fixed for the connection's life
        self._queue = []
        self._order = itertools.count()
        self._cond = threading.Condition()
        self._closed = False
        self._reader = threading.Thread(target=self._read_loop, name="conn-%d-read" % self.id, daemon=True)
        self._sender = threading.Thread(target=self._send_loop, name="conn-%d-send" % self.id, daemon=True)

    def start(self):
        self.state.add_connection(self)
        self.state.record_event(self.id, "connected", "%s:%d cipher %s" % (self.peer[0], self.peer[1],
                                                                            "on" if self.encrypt else "off"))
        self._sender.start()
        self._reader.start()

    def describe(self):
        return {"id": self.id, "peer": "%s:%d" % self.peer, "encrypt": self.encrypt}

    # --- sending ----------------------------------------------------------------------------
    def schedule(self, delay_s, action):
        """Runs action() on the sender thread after delay_s; equal times keep their order."""
        with self._cond:
            heapq.heappush(self._queue, (time.monotonic() + max(0.0, delay_s), next(self._order), action))
            self._cond.notify()

    def _send_loop(self):
        while True:
            with self._cond:
                while not self._closed and (not self._queue or self._queue[0][0] > time.monotonic()):
                    self._cond.wait(None if not self._queue else self._queue[0][0] - time.monotonic())
                if self._closed:
                    return
                _, _, action = heapq.heappop(self._queue)
            try:
                action()
            except OSError as exc:
                self.state.record_event(self.id, "send_failed", str(exc))
                self.close()
                return

    def frame(self, body_plain, encipher=None):
        """The frame for a plain envelope: enciphered (no marker) when the connection's cipher is on."""
        use_cipher = self.encrypt if encipher is None else encipher
        body = self.state.cipher.encrypt(body_plain) if use_cipher else body_plain
        return struct.pack("<i", len(body)) + body

    def write(self, data, chunk=None, interval_s=0.0):
        if not chunk:
            self.sock.sendall(data)
            return
        for start in range(0, len(data), chunk):
            self.sock.sendall(data[start:start + chunk])
            if interval_s and start + chunk < len(data):
                time.sleep(interval_s)

    def send_message(self, msg_id, payload, pass_through="", delay_s=0.0, **how):
        body = env.encode_packet(msg_id, payload, pass_through)
        self.send_bytes(self.frame(body, how.pop("encipher", None)), delay_s, sent_id=msg_id, **how)

    def send_bytes(self, data, delay_s=0.0, chunk=None, interval_s=0.0, truncate=None, close_after=False,
                   sent_id=None):
        """Writes data on the sender thread; a whole message (sent_id) is logged once written."""
        if truncate is not None:
            data = data[:truncate]
            close_after = True

        def action():
            self.write(data, chunk, interval_s)
            if sent_id is not None and truncate is None:
                self.state.record_sent({"conn": self.id, "id": sent_id, "body_len": len(data) - 4})
            if close_after:
                self.cut("close")
        self.schedule(delay_s, action)

    def cut(self, how="close"):
        if how == "half":
            try:
                self.sock.shutdown(socket.SHUT_WR)
            except OSError:
                pass
            self.state.record_event(self.id, "half_closed")
            return
        self.state.record_event(self.id, "cut", how)
        self.close(reset=how == "reset")

    def close(self, reset=False):
        with self._cond:
            if self._closed:
                return
            self._closed = True
            self._cond.notify_all()
        # Gone from the live list before the peer can see the close.
        self.state.remove_connection(self)
        try:
            if reset:
                # Linger 0 makes the close send RST instead of FIN; SHUT_RD only wakes our reader.
                self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                self.sock.shutdown(socket.SHUT_RD)
            else:
                self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()

    # --- receiving ----------------------------------------------------------------------------
    def _recv_exact(self, n):
        parts = []
        while n:
            try:
                part = self.sock.recv(min(n, 65536))
            except OSError:
                return None
            if not part:
                return None
            parts.append(part)
            n -= len(part)
        return b"".join(parts)

    def _read_loop(self):
        try:
            while True:
                prefix = self._recv_exact(4)
                if prefix is None:
                    self.state.record_event(self.id, "closed_by_peer")
                    return
                (length,) = struct.unpack("<i", prefix)
                if length <= 0 or length > MAX_BODY:
                    self.state.record_event(self.id, "bad_length", str(length))
                    return
                body = self._recv_exact(length)
                if body is None:
                    self.state.record_event(self.id, "truncated_frame", "%d bytes announced" % length)
                    return
                if not self._handle_body(body):
                    return
        except Exception as exc:  # one broken connection never ends the server
            self.state.record_event(self.id, "reader_failed", repr(exc))
        finally:
            self.close()

    def _handle_body(self, body):
        plain = body
        if self.encrypt:
            try:
                plain = self.state.cipher.decrypt_client_body(body)
            except CipherError as exc:
                self.state.record_event(self.id, "bad_cipher", str(exc))
                return False
        try:
            info = env.decode_packet(plain)
        except ValueError as exc:
            self.state.record_event(self.id, "bad_envelope", str(exc))
            return False
        entry = dict(info)
        entry["raw_b64"] = base64.b64encode(entry.pop("raw")).decode()
        entry.update(conn=self.id, body_len=len(body), enciphered=self.encrypt)
        self.state.record_message(entry)
        if info["id"] is None:
            self.state.record_event(self.id, "bad_uri", repr(info["uri"]))
            return True
        self.server.respond(self, info)
        return True


class GameSocketServer:
    def __init__(self, state, host="127.0.0.1"):
        self.state = state
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((host, 0))
        self.listener.listen(64)
        self.port = self.listener.getsockname()[1]
        self._thread = threading.Thread(target=self._accept_loop, name="game-accept", daemon=True)

    def start(self):
        self._thread.start()

    def stop(self):
        try:
            self.listener.close()
        except OSError:
            pass
        for conn in self.state.targets("all"):
            conn.close()

    def _accept_loop(self):
        while True:
            try:
                sock, peer = self.listener.accept()
            except OSError:
                return
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            Connection(self, sock, peer).start()

    # --- answers --------------------------------------------------------------------------------
    def respond(self, conn, info):
        msg_id = info["id"]
        rule = self.state.take_rule(self.state.socket_rules, msg_id, self.state.cond)
        if rule is not None:
            for action in rule["actions"]:
                self.run_action(conn, info, action)
            return
        self.builtin_answer(conn, info)

    def builtin_answer(self, conn, info, delay_s=0.0):
        msg_id, raw, opts = info["id"], info["raw"], self.state.options
        reply = None
        if msg_id == env.MSG_PING:
            try:
                env.decode_ping(raw)
            except Exception as exc:
                self.state.record_event(conn.id, "bad_ping", str(exc))
            reply = (env.MSG_PING, raw)  # the very same timestamp bytes
        elif msg_id == env.MSG_TIME_SYNC_REQUEST:
            reply = (env.MSG_TIME_SYNC_RESPONSE, env.encode_time_sync_response(time.time() * 1000.0, opts.time_zone))
        elif msg_id == env.SC_MSG_PURCHASE_REPORT_REQUEST:
            try:
                payload = env.encode_purchase_response(raw, opts.purchase_err_code, opts.purchase_product_id)
            except Exception as exc:
                self.state.record_event(conn.id, "bad_purchase_report", str(exc))
                return
            reply = (env.SC_MSG_PURCHASE_REPORT_RESPONSE, payload)
        elif msg_id == self.login_request_id():
            reply = (env.SC_MSG_LOGIN_RESPONSE, opts.login_response or b"")
        if reply is not None:
            conn.send_message(reply[0], reply[1], info["passThrough"], delay_s)

    def login_request_id(self):
        value = self.state.options.login_request_id
        return env.SC_MSG_LOGIN_REQUEST if value is None else value

    def run_action(self, conn, info, action):
        kind = action.get("action", "reply")
        delay_s = float(action.get("delay_ms", 0)) / 1000.0
        if kind == "drop":
            return
        if kind == "builtin":
            self.builtin_answer(conn, info, delay_s)
        elif kind == "echo":
            conn.send_message(info["id"], info["raw"], info["passThrough"], delay_s)
        elif kind == "reply":
            conn.send_message(action.get("reply_id", info["id"]), action["payload"], info["passThrough"], delay_s)
        elif kind == "error":
            request_id = None if action.get("no_request") else info["id"]
            payload = env.encode_error(action.get("code", 1), action.get("message", ""), request_id)
            conn.send_message(env.MSG_ERROR, payload, info["passThrough"], delay_s)
        elif kind in ("close", "reset"):
            conn.schedule(delay_s, lambda: conn.cut(kind))

    # --- rules from the control channel -------------------------------------------------------
    ACTIONS = ("reply", "echo", "error", "drop", "close", "reset", "builtin")

    @classmethod
    def parse_actions(cls, args):
        actions = args.get("actions")
        if actions is None:
            actions = [{k: v for k, v in args.items() if k not in ("cmd", "id", "times")}]
        if not isinstance(actions, list) or not actions:
            raise CommandError("actions must be a non-empty list")
        parsed = []
        for action in actions:
            if not isinstance(action, dict):
                raise CommandError("each action is an object")
            action = dict(action)
            kind = action.setdefault("action", "reply")
            if kind not in cls.ACTIONS:
                raise CommandError("unknown action %r" % kind)
            if kind == "reply":
                action["payload"] = payload_of(action, default=b"")
            parsed.append(action)
        return parsed


def garbage_body(args):
    size = int(args.get("size", 64))
    if size < 0 or size > MAX_BODY:
        raise CommandError("size out of range")
    if args.get("random"):
        return os.urandom(size)
    # 0xFF bytes never parse as protobuf: a field tag whose varint never ends.
    return bytes([int(args.get("fill", 0xFF)) & 0xFF]) * size
