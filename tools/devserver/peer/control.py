"""The control channel: one JSON object per command, one JSON object per answer.

Reached as lines on the control port or as the body of "POST /control" on the HTTP port.
Every answer has "ok"; a refused command has "error" with the reason.
"""
import json
import socket
import struct
import threading
import time

from . import envelope as env
from .game_socket import GameSocketServer, garbage_body
from .http_services import HttpServices
from .state import CommandError, payload_of

MAX_WAIT_MS = 60000
MAX_LINE = 64 * 1024 * 1024


def _int(args, key, default=None, required=False):
    value = args.get(key, default)
    if value is None:
        if required:
            raise CommandError("%s is required" % key)
        return None
    if isinstance(value, bool) or not isinstance(value, int):
        raise CommandError("%s must be an integer" % key)
    return value


class Control:
    def __init__(self, state):
        self.state = state
        self.commands = {name[4:]: getattr(self, name) for name in dir(self) if name.startswith("cmd_")}

    def execute_text(self, text):
        try:
            args = json.loads(text.decode("utf-8") if isinstance(text, bytes) else text)
        except (UnicodeDecodeError, json.JSONDecodeError) as exc:
            return {"ok": False, "error": "not JSON: %s" % exc}
        return self.execute(args)

    def execute(self, args):
        if not isinstance(args, dict) or not isinstance(args.get("cmd"), str):
            return {"ok": False, "error": "a command is an object with \"cmd\""}
        command = self.commands.get(args["cmd"])
        if command is None:
            return {"ok": False, "error": "unknown command %r" % args["cmd"]}
        try:
            result = command(args) or {}
        except CommandError as exc:
            return {"ok": False, "error": str(exc)}
        except (KeyError, TypeError, ValueError, OverflowError) as exc:
            return {"ok": False, "error": "bad arguments: %r" % exc}
        result["ok"] = True
        return result

    # --- state ----------------------------------------------------------------------------------
    def cmd_ping(self, args):
        return {}

    def cmd_status(self, args):
        s = self.state
        with s.cond:
            conns = [c.describe() for c in sorted(s.connections.values(), key=lambda c: c.id)]
            accepted = s.connections_accepted
        return {"ports": s.ports, "connections": conns, "accepted": accepted,
                "encrypt": bool(s.options.encrypt), "game_id": s.settings.game_id,
                "key_bits": s.cipher.key_bits}

    def cmd_reset(self, args):
        if not args.get("keep_connections"):
            for conn in self.state.targets("all"):
                conn.close()
        self.state.reset()

    def cmd_set(self, args):
        opts = self.state.options
        for key, value in args.items():
            if key == "cmd":
                continue
            if key in ("login_response_b64", "login_response_hex"):
                opts.login_response = payload_of(args, "login_response")
            elif key in ("encrypt",):
                opts.encrypt = bool(value)
            elif key in ("time_zone", "purchase_err_code", "login_request_id"):
                setattr(opts, key, _int(args, key))
            elif key in ("purchase_product_id", "update_control", "content_dir"):
                if not isinstance(value, str):
                    raise CommandError("%s must be a text" % key)
                setattr(opts, key, value)
            elif key in ("val", "session_token"):
                if value is not None and not isinstance(value, str):
                    raise CommandError("%s must be a text or null" % key)
                setattr(opts, key, value)
            elif key in ("server_addr_data", "client_config"):
                if not isinstance(value, dict):
                    raise CommandError("%s must be an object" % key)
                setattr(opts, key, dict(value))
            else:
                raise CommandError("unknown setting %r" % key)

    # --- rules ------------------------------------------------------------------------------------
    def _set_rule(self, rules, key, rule, times):
        if times is not None:
            if times <= 0:
                raise CommandError("times must be positive")
            rule["times"] = times
        with self.state.cond:
            rules[key] = rule

    def cmd_on(self, args):
        rule = {"actions": GameSocketServer.parse_actions(args)}
        self._set_rule(self.state.socket_rules, _int(args, "id", required=True), rule, _int(args, "times"))

    def cmd_off(self, args):
        with self.state.cond:
            self.state.socket_rules.pop(_int(args, "id"), None)

    def cmd_pb_on(self, args):
        rule = HttpServices.parse_pb_rule(args)
        self._set_rule(self.state.pb_rules, _int(args, "id", required=True), rule, _int(args, "times"))

    def cmd_pb_off(self, args):
        with self.state.cond:
            self.state.pb_rules.pop(_int(args, "id"), None)

    def cmd_json_on(self, args):
        path, rule = HttpServices.parse_json_rule(args)
        rule.pop("times", None)
        self._set_rule(self.state.json_rules, path, rule, _int(args, "times"))

    def cmd_json_off(self, args):
        with self.state.cond:
            self.state.json_rules.pop(args.get("path"), None)

    # --- sending on the game socket ---------------------------------------------------------------
    @staticmethod
    def _how(args):
        how = {"chunk": _int(args, "chunk"), "interval_s": (_int(args, "interval_ms", 0)) / 1000.0,
               "truncate": _int(args, "truncate"), "close_after": bool(args.get("close_after"))}
        if how["chunk"] is not None and how["chunk"] <= 0:
            raise CommandError("chunk must be positive")
        return how

    def _push(self, args, msg_id, payload):
        delay_s = _int(args, "delay_ms", 0) / 1000.0
        how = self._how(args)
        if args.get("encipher") is not None:
            how["encipher"] = bool(args["encipher"])
        conns = self.state.targets(args.get("conn"))
        for conn in conns:
            conn.send_message(msg_id, payload, args.get("pass_through", ""), delay_s, **dict(how))
        return {"conns": [c.id for c in conns]}

    def cmd_push(self, args):
        payload = None if args.get("no_raw") else payload_of(args, default=b"")
        return self._push(args, _int(args, "id", required=not args.get("no_uri")), payload)

    def cmd_login(self, args):
        payload = payload_of(args, default=self.state.options.login_response or b"")
        return self._push(args, env.SC_MSG_LOGIN_RESPONSE, payload)

    def cmd_kickout(self, args):
        return self._push(args, env.SC_MSG_KICKOUT_PLAYER_PUSH, payload_of(args, default=b""))

    def cmd_change_node(self, args):
        return self._push(args, env.SC_MSG_CHANGE_SERVER_NODE_NOTIFY, payload_of(args, default=b""))

    def cmd_error(self, args):
        payload = env.encode_error(_int(args, "code", 1), args.get("message", ""), _int(args, "request_id"))
        return self._push(args, env.MSG_ERROR, payload)

    def cmd_purchase_response(self, args):
        reply = env.PBPurchaseReportResponse()
        if _int(args, "errCode", 0):
            reply.errCode = _int(args, "errCode")
        if args.get("receipt"):
            reply.receipt = args["receipt"]
        if args.get("productId"):
            reply.productId = args["productId"]
        return self._push(args, env.SC_MSG_PURCHASE_REPORT_RESPONSE, reply.SerializeToString())

    def cmd_time_sync(self, args):
        server_ms = args.get("servertime", time.time() * 1000.0)
        zone = _int(args, "time_zone", self.state.options.time_zone)
        return self._push(args, env.MSG_TIME_SYNC_RESPONSE, env.encode_time_sync_response(server_ms, zone))

    def _send_bytes(self, args, data):
        delay_s = _int(args, "delay_ms", 0) / 1000.0
        conns = self.state.targets(args.get("conn"))
        for conn in conns:
            conn.send_bytes(data, delay_s, **self._how(args))
        return {"conns": [c.id for c in conns]}

    def cmd_send_raw(self, args):
        return self._send_bytes(args, payload_of(args, "data", default=b""))

    def cmd_send_length(self, args):
        length = _int(args, "length", required=True)
        if not -2**31 <= length < 2**32:
            raise CommandError("length must fit 32 bits")
        return self._send_bytes(args, struct.pack("<I", length & 0xFFFFFFFF) + payload_of(args, "body", b""))

    def cmd_garbage(self, args):
        body = garbage_body(args)
        conns = self.state.targets(args.get("conn"))
        delay_s = _int(args, "delay_ms", 0) / 1000.0
        for conn in conns:
            conn.send_bytes(conn.frame(body, bool(args.get("encipher", False))), delay_s, **self._how(args))
        return {"conns": [c.id for c in conns]}

    def cmd_cut(self, args):
        how = args.get("how", "close")
        if how not in ("close", "reset", "half"):
            raise CommandError("how is close, reset or half")
        delay_s = _int(args, "delay_ms", 0) / 1000.0
        conns = self.state.targets(args.get("conn"))
        for conn in conns:
            if args.get("now"):
                conn.cut(how)
            else:
                conn.schedule(delay_s, lambda c=conn: c.cut(how))
        return {"conns": [c.id for c in conns]}

    # --- logs and waits --------------------------------------------------------------------------
    def cmd_received(self, args):
        since = _int(args, "since", 0)
        with self.state.cond:
            messages = [m for m in self.state.messages if m["seq"] > since]
            sent = [m for m in self.state.sent if m["seq"] > since]
            events = [e for e in self.state.events if e["seq"] > since]
            if args.get("clear"):
                self.state.messages.clear()
                self.state.sent.clear()
                self.state.events.clear()
        return {"messages": messages, "sent": sent, "events": events}

    def cmd_http_log(self, args):
        since = _int(args, "since", 0)
        with self.state.cond:
            requests = [dict(r) for r in self.state.http_requests if r["seq"] > since]
            if args.get("clear"):
                self.state.http_requests.clear()
        return {"requests": requests}

    def _timeout(self, args):
        return min(max(0, _int(args, "timeout_ms", 5000)), MAX_WAIT_MS) / 1000.0

    def _wait(self, args, pool, match, key):
        since = _int(args, "since", 0)

        def find():
            for item in pool():
                if item["seq"] > since and match(item):
                    return item
            return None
        found = self.state.wait_for(find, self._timeout(args))
        if found is None:
            raise CommandError("timed out")
        return {key: found}

    def cmd_wait_message(self, args):
        msg_id, conn = _int(args, "id"), args.get("conn")
        return self._wait(args, lambda: self.state.messages,
                          lambda m: (msg_id is None or m["id"] == msg_id) and (conn is None or m["conn"] == conn),
                          "message")

    def cmd_wait_event(self, args):
        kind, conn = args.get("kind"), args.get("conn")
        return self._wait(args, lambda: self.state.events,
                          lambda e: (kind is None or e["kind"] == kind) and (conn is None or e["conn"] == conn),
                          "event")

    def cmd_wait_http(self, args):
        path = args.get("path")
        return self._wait(args, lambda: self.state.http_requests,
                          lambda r: path is None or r["path"] == path, "request")

    def cmd_wait_connection(self, args):
        count = _int(args, "count", 1)
        s = self.state
        ok = s.wait_for(lambda: True if s.connections_accepted >= count else None, self._timeout(args))
        if ok is None:
            raise CommandError("timed out")
        return self.cmd_status(args)

    def cmd_shutdown(self, args):
        self.state.stop_requested.set()


class ControlServer:
    """Line-based control: each line a JSON command, each answer a JSON line."""

    def __init__(self, control, host="127.0.0.1"):
        self.control = control
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((host, 0))
        self.listener.listen(16)
        self.port = self.listener.getsockname()[1]

    def start(self):
        threading.Thread(target=self._accept_loop, name="control", daemon=True).start()

    def stop(self):
        try:
            self.listener.close()
        except OSError:
            pass

    def _accept_loop(self):
        while True:
            try:
                sock, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self._serve, args=(sock,), daemon=True).start()

    def _serve(self, sock):
        with sock, sock.makefile("rb") as lines:
            while True:
                line = lines.readline(MAX_LINE)
                if not line:
                    return
                if not line.strip():
                    continue
                answer = self.control.execute_text(line)
                try:
                    sock.sendall(json.dumps(answer).encode() + b"\n")
                except OSError:
                    return

