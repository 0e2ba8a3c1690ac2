#!/usr/bin/python3
"""Tests of the devserver over loopback, with plain sockets and a protobuf reader of their own."""
import base64
import gzip
import http.client
import json
import os
import shutil
import signal
import socket
import ssl
import struct
import subprocess
import tempfile
import time
import unittest
import zlib

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

HERE = os.path.dirname(os.path.abspath(__file__))
DEVSERVER = os.path.join(HERE, "devserver.py")
PYTHON = "/usr/bin/python3"
KEY = bytes(range(32))
IV = bytes(range(100, 116))
GAME_ID = 4242
MSG_ERROR, MSG_PING = -1, -2
LOGIN_REQ, LOGIN_RSP = 0x00A00101, 0x00A00102
KICKOUT, CHANGE_NODE = 0x00B00124, 0x20000101
PURCHASE_REQ, PURCHASE_RSP = 20007001, 21007001
SYNC_REQ, SYNC_RSP = 0x10020004, 0x10021004


# --- protobuf wire format, written here by hand --------------------------------------------------
def varint(n):
    n &= (1 << 64) - 1
    out = bytearray()
    while True:
        byte = n & 0x7F
        n >>= 7
        out.append(byte | (0x80 if n else 0))
        if not n:
            return bytes(out)


def ld(num, data):
    data = data.encode() if isinstance(data, str) else data
    return varint(num << 3 | 2) + varint(len(data)) + data


def vi(num, value):
    return varint(num << 3) + varint(value)


def fields(data):
    """[(number, wire type, value)] of one message; raises ValueError on a malformed one."""
    out, pos = [], 0

    def read_varint():
        nonlocal pos
        shift = result = 0
        while True:
            if pos >= len(data) or shift > 63:
                raise ValueError("bad varint")
            byte = data[pos]
            pos += 1
            result |= (byte & 0x7F) << shift
            shift += 7
            if not byte & 0x80:
                return result
    while pos < len(data):
        key = read_varint()
        num, wire = key >> 3, key & 7
        if wire == 0:
            value = read_varint()
        elif wire == 1:
            value = data[pos:pos + 8]
            pos += 8
        elif wire == 2:
            n = read_varint()
            value = data[pos:pos + n]
            if len(value) != n:
                raise ValueError("truncated")
            pos += n
        else:
            raise ValueError("wire type %d" % wire)
        out.append((num, wire, value))
    return out


def as_int32(v):
    v &= (1 << 64) - 1
    return v - (1 << 64) if v >> 63 else v


def client_packet(msg_id, raw=None):
    any_ = ld(1, str(msg_id)) + (ld(2, raw) if raw is not None else b"") + ld(3, str(msg_id))
    return ld(20, any_)


def read_packet(body):
    """uri id, raw (None when absent), passThrough of a RawPacket that carries only field 20."""
    top = fields(body)
    assert [(n, w) for n, w, _ in top] == [(20, 2)], top
    any_ = {n: (w, v) for n, w, v in fields(top[0][2])}
    assert all(w == 2 for w, _ in any_.values())
    return (int(any_[1][1].decode()), any_[2][1] if 2 in any_ else None,
            any_[3][1].decode() if 3 in any_ else "")


def aes(data, decrypt=False):
    cipher = Cipher(algorithms.AES(KEY), modes.CBC(IV))
    if decrypt:
        d = cipher.decryptor()
        unpad = padding.PKCS7(128).unpadder()
        return unpad.update(d.update(data) + d.finalize()) + unpad.finalize()
    pad = padding.PKCS7(128).padder()
    e = cipher.encryptor()
    return e.update(pad.update(data) + pad.finalize()) + e.finalize()


# --- running the devserver -------------------------------------------------------------------------
def write_config(folder, name="settings.json", **overrides):
    values = {"GameId": GAME_ID, "CryptoKey": base64.b64encode(KEY).decode(),
              "CryptoIV": base64.b64encode(IV).decode(), "SocketHost": "127.0.0.1"}
    values.update(overrides)
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        json.dump(values, f)
    return path


class Devserver:
    def __init__(self, *args, config=None, stdin=subprocess.DEVNULL):
        self.tmp = tempfile.mkdtemp(prefix="devserver-test-")
        self.config = config or write_config(self.tmp)
        self.proc = subprocess.Popen([PYTHON, DEVSERVER, "--config", self.config, "--quiet", *args],
                                     stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("devserver failed: " + self.proc.stderr.read().decode())
        self.ports = json.loads(line)
        self._control = None

    def control(self, cmd, **args):
        if self._control is None:
            self._control = socket.create_connection(("127.0.0.1", self.ports["control"]))
            self._lines = self._control.makefile("rb")
        self._control.sendall(json.dumps(dict(args, cmd=cmd)).encode() + b"\n")
        return json.loads(self._lines.readline())

    def ok(self, cmd, **args):
        answer = self.control(cmd, **args)
        assert answer["ok"], answer
        return answer

    def stop(self):
        if self._control:
            self._lines.close()
            self._control.close()
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)
        self.proc.stdout.close()
        self.proc.stderr.close()
        shutil.rmtree(self.tmp, ignore_errors=True)


class GameClient:
    def __init__(self, server, cipher=False):
        self.server = server
        self.cipher = cipher
        before = server.ok("status")["accepted"]
        self.sock = socket.create_connection(("127.0.0.1", server.ports["socket"]), timeout=5)
        server.ok("wait_connection", count=before + 1)
        self.conn = max(c["id"] for c in server.ok("status")["connections"])

    def send(self, msg_id, raw=None):
        body = client_packet(msg_id, raw)
        if self.cipher:
            body = b"\xff\xff" + aes(body)
        self.sock.sendall(struct.pack("<i", len(body)) + body)

    def recv_exact(self, n):
        data = b""
        while len(data) < n:
            part = self.sock.recv(n - len(data))
            if not part:
                raise EOFError("closed after %d of %d bytes" % (len(data), n))
            data += part
        return data

    def recv_body(self):
        (length,) = struct.unpack("<i", self.recv_exact(4))
        body = self.recv_exact(length)
        return aes(body, decrypt=True) if self.cipher else body

    def recv(self):
        return read_packet(self.recv_body())

    def at_eof(self):
        try:
            return self.sock.recv(1) == b""
        except ConnectionResetError:
            return True

    def close(self):
        self.sock.close()


class SharedServer(unittest.TestCase):
    server = None

    @classmethod
    def setUpClass(cls):
        cls.server = Devserver()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def setUp(self):
        self.server.ok("reset")
        self.clients = []

    def tearDown(self):
        for client in self.clients:
            client.close()

    def client(self, cipher=False):
        self.server.ok("set", encrypt=cipher)
        client = GameClient(self.server, cipher)
        self.clients.append(client)
        return client


class GameSocketTest(SharedServer):
    def test_ping_comes_back_with_the_same_timestamp_cipher_off_and_on(self):
        ping = ld(1, vi(1, 1234) + vi(2, 567000000))
        for cipher in (False, True):
            with self.subTest(cipher=cipher):
                client = self.client(cipher)
                client.send(MSG_PING, ping)
                self.assertEqual(client.recv(), (MSG_PING, ping, "-2"))
                got = self.server.ok("wait_message", id=MSG_PING, conn=client.conn)["message"]
                self.assertEqual((got["uri"], got["passThrough"], got["enciphered"]), ("-2", "-2", cipher))
                self.assertEqual(got["body_len"], 2 + len(aes(client_packet(MSG_PING, ping))) if cipher
                                 else len(client_packet(MSG_PING, ping)))
                self.server.ok("reset", keep_connections=True)

    def test_server_bodies_carry_no_marker_and_openssl_reads_them(self):
        client = self.client(cipher=True)
        client.cipher = False  # read the wire body as it is
        self.server.ok("push", id=77, payload_hex="0102")
        body = client.recv_body()
        self.assertEqual(len(body) % 16, 0)
        result = subprocess.run(["openssl", "enc", "-d", "-aes-256-cbc", "-K", KEY.hex(), "-iv", IV.hex()],
                                input=body, stdout=subprocess.PIPE, check=True)
        self.assertEqual(read_packet(result.stdout), (77, b"\x01\x02", ""))

    def test_envelope_fields_as_protoc_reads_them(self):
        client = self.client()
        self.server.ok("push", id=-10009, payload_b64="", pass_through="x")
        self.server.ok("push", id=5, no_raw=True)
        bodies = [client.recv_body(), client.recv_body()]
        self.assertEqual(bodies[0][:2], b"\xa2\x01")
        decoded = [subprocess.run(["protoc", "--decode_raw"], input=b, stdout=subprocess.PIPE,
                                  check=True).stdout.decode() for b in bodies]
        self.assertEqual(decoded[0], '20 {\n  1: "-10009"\n  2: ""\n  3: "x"\n}\n')
        self.assertEqual(decoded[1], '20 {\n  1: "5"\n}\n')

    def test_time_sync_login_and_purchase_report(self):
        client = self.client()
        login = b"\x08\x01\x12\x03abc"
        self.server.ok("set", login_response_b64=base64.b64encode(login).decode())
        client.send(SYNC_REQ, b"")
        msg_id, raw, _ = client.recv()
        self.assertEqual(msg_id, SYNC_RSP)
        (num, wire, value), zone = fields(raw)[0], fields(raw)[1]
        self.assertEqual((num, wire, zone), (1, 1, (2, 0, 8)))
        self.assertLess(abs(struct.unpack("<d", value)[0] - time.time() * 1000), 5000)
        client.send(LOGIN_REQ, b"credentials")
        self.assertEqual(client.recv(), (LOGIN_RSP, login, str(LOGIN_REQ)))
        client.send(PURCHASE_REQ, ld(1, "kelm") + vi(2, 9999) + ld(3, "receipt-1") + vi(5, 1))
        msg_id, raw, _ = client.recv()
        self.assertEqual((msg_id, fields(raw)), (PURCHASE_RSP, [(2, 2, b"receipt-1")]))

    def test_rules_answer_with_errors_delays_and_silence(self):
        client = self.client()
        self.server.ok("on", id=0x00A00200, action="error", code=5, message="no table")
        self.server.ok("on", id=0x00A00300, action="reply", reply_id=0x00A00301, payload_hex="aa", delay_ms=500)
        self.server.ok("on", id=MSG_PING, action="drop")
        client.send(0x00A00200, b"")
        msg_id, raw, _ = client.recv()
        self.assertEqual((msg_id, fields(raw)), (MSG_ERROR, [(1, 0, 5), (2, 2, b"no table"), (3, 2, b"10486272")]))
        started = time.monotonic()
        client.send(0x00A00300, b"")
        client.send(MSG_PING, ld(1, vi(1, 1)))
        client.send(0x00A00100)  # no rule, no built-in answer
        self.server.ok("push", id=99)
        self.assertEqual(client.recv()[0], 99)  # the undelayed push overtakes the delayed reply
        self.assertEqual(client.recv(), (0x00A00301, b"\xaa", str(0x00A00300)))
        self.assertGreaterEqual(time.monotonic() - started, 0.49)
        self.assertEqual(self.server.ok("wait_message", id=0x00A00100)["message"]["has_raw"], False)

    def test_rules_can_run_out_and_cut(self):
        client = self.client()
        self.server.ok("on", id=7, times=1, actions=[{"action": "echo"}, {"action": "close", "delay_ms": 50}])
        client.send(7, b"x")
        self.assertEqual(client.recv(), (7, b"x", "7"))
        self.assertTrue(client.at_eof())
        self.assertEqual(self.server.ok("status")["connections"], [])

    def test_messages_sent_are_logged_as_written(self):
        client = self.client()
        self.server.ok("on", id=0x00A00300, action="reply", reply_id=0x00A00301, payload_hex="aa", delay_ms=500)
        client.send(0x00A00300, b"")
        client.send(MSG_PING, ld(1, vi(1, 1)))
        self.assertEqual(client.recv()[0], MSG_PING)
        self.server.ok("push", id=99, chunk=3, interval_ms=1)
        # Bytes written as they are are not a message of the server's own: not logged as sent.
        self.server.ok("send_raw", data_b64=base64.b64encode(struct.pack("<i", 2) + b"\x08\x01").decode())
        self.assertEqual(client.recv()[0], 99)
        self.assertEqual(client.recv_body(), b"\x08\x01")
        self.assertEqual(client.recv()[0], 0x00A00301)
        deadline = time.monotonic() + 5
        while len(self.server.ok("received")["sent"]) < 3 and time.monotonic() < deadline:
            time.sleep(0.01)  # each is logged right after its write, which the client may see first
        sent = self.server.ok("received")["sent"]
        self.assertEqual([(m["id"], m["conn"]) for m in sent],
                         [(MSG_PING, client.conn), (99, client.conn), (0x00A00301, client.conn)])
        self.assertEqual(sent[1]["body_len"], len(client_packet(99)) - len(ld(3, "99")) + len(ld(2, b"")))
        self.assertLess(sent[0]["seq"], sent[1]["seq"])
        self.server.ok("received", clear=True)
        self.assertEqual(self.server.ok("received")["sent"], [])

    def test_pushes_of_the_notices(self):
        client = self.client()
        self.server.ok("kickout", payload_hex="0801")
        self.server.ok("change_node")
        self.server.ok("error", code=-10009, message="m")
        self.server.ok("purchase_response", errCode=3, receipt="r", productId="p")
        self.server.ok("login")
        self.assertEqual(client.recv(), (KICKOUT, b"\x08\x01", ""))
        self.assertEqual(client.recv(), (CHANGE_NODE, b"", ""))
        msg_id, raw, _ = client.recv()
        self.assertEqual((msg_id, fields(raw)), (MSG_ERROR, [(1, 0, (1 << 64) - 10009), (2, 2, b"m")]))
        msg_id, raw, _ = client.recv()
        self.assertEqual((msg_id, fields(raw)), (PURCHASE_RSP, [(1, 0, 3), (2, 2, b"r"), (3, 2, b"p")]))
        self.assertEqual(client.recv(), (LOGIN_RSP, b"", ""))

    def test_broken_client_frames_close_the_connection(self):
        cases = [
            ("zero length", False, struct.pack("<i", 0), "bad_length"),
            ("negative length", False, struct.pack("<i", -5), "bad_length"),
            ("length above 16 MiB", False, struct.pack("<i", 16 * 1024 * 1024 + 1), "bad_length"),
            ("not an envelope", False, struct.pack("<i", 4) + b"\xff" * 4, "bad_envelope"),
            ("truncated body", False, struct.pack("<i", 10) + b"abc", "truncated_frame"),
            ("cipher on, no marker", True, struct.pack("<i", 16) + aes(b"0123456789"), "bad_cipher"),
            ("cipher on, 15 bytes", True, struct.pack("<i", 17) + b"\xff\xff" + b"\0" * 15, "bad_cipher"),
            ("cipher on, bad padding", True, struct.pack("<i", 18) + b"\xff\xff" + b"\x07" * 16, "bad_cipher"),
        ]
        for name, cipher, data, kind in cases:
            with self.subTest(name):
                client = self.client(cipher)
                client.sock.sendall(data)
                if kind == "truncated_frame":
                    client.sock.shutdown(socket.SHUT_WR)
                event = self.server.ok("wait_event", kind=kind, conn=client.conn)["event"]
                self.assertTrue(event)
                self.assertTrue(client.at_eof())
        # An unparsable id is only noted; the connection lives on.
        client = self.client()
        body = ld(20, ld(1, "abc"))
        client.sock.sendall(struct.pack("<i", len(body)) + body)
        self.server.ok("wait_event", kind="bad_uri")
        client.send(MSG_PING, ld(1, b""))
        self.assertEqual(client.recv()[0], MSG_PING)

    def test_broken_server_frames(self):
        client = self.client()
        self.server.ok("send_length", length=-1)
        self.server.ok("send_length", length=0x7FFFFFFF, body_hex="00")
        self.assertEqual(client.recv_exact(9), b"\xff\xff\xff\xff\xff\xff\xff\x7f\x00")
        self.server.ok("garbage", size=5)
        self.assertEqual(client.recv_exact(9), b"\x05\0\0\0" + b"\xff" * 5)
        self.server.ok("send_raw", data_hex="0a0b")
        self.assertEqual(client.recv_exact(2), b"\x0a\x0b")
        self.server.ok("push", id=3, payload_hex="00" * 20, truncate=10)
        self.assertEqual(len(client.recv_exact(10)), 10)
        self.assertTrue(client.at_eof())

    def test_enciphered_garbage_and_plain_frames_on_a_cipher_connection(self):
        client = self.client(cipher=True)
        self.server.ok("garbage", size=20, encipher=True)
        self.assertEqual(client.recv_body(), b"\xff" * 20)
        self.server.ok("push", id=4, encipher=False)
        client.cipher = False
        self.assertEqual(client.recv(), (4, b"", ""))

    def test_a_large_frame_in_small_pieces(self):
        client = self.client()
        payload = bytes(i % 256 for i in range(20000))
        self.server.ok("push", id=10, payload_b64=base64.b64encode(payload).decode(), chunk=997, interval_ms=1)
        self.server.ok("push", id=11)
        self.assertEqual(client.recv(), (10, payload, ""))
        self.assertEqual(client.recv()[0], 11)  # never interleaved with the pieces

    def test_cut_by_close_and_by_reset(self):
        client = self.client()
        self.server.ok("cut", how="close")
        self.assertEqual(client.sock.recv(1), b"")
        client = self.client()
        self.server.ok("cut", how="reset")
        with self.assertRaises(ConnectionResetError):
            client.sock.settimeout(5)
            while client.sock.recv(1):
                pass

    def test_control_refusals_and_http_control(self):
        for cmd, args in [("nope", {}), ("push", {"id": 1}), ("on", {"id": 1, "action": "dance"}),
                          ("set", {"colour": 1}), ("push", {"id": "x", "conn": 999})]:
            with self.subTest(cmd=cmd, args=args):
                self.assertFalse(self.server.control(cmd, **args)["ok"])
        conn = http.client.HTTPConnection("127.0.0.1", self.server.ports["http"], timeout=5)
        conn.request("POST", "/control", body=json.dumps({"cmd": "status"}))
        status = json.loads(conn.getresponse().read())
        self.assertEqual(status["ports"]["socket"], self.server.ports["socket"])
        self.assertEqual(status["key_bits"], 256)
        conn.request("POST", "/control", body=b"{")
        self.assertFalse(json.loads(conn.getresponse().read())["ok"])
        conn.close()


class HttpServicesTest(SharedServer):
    def https(self, host="127.0.0.1", cafile=True):
        ctx = ssl.create_default_context(cafile=self.server.ports["ca"] if cafile else None)
        return http.client.HTTPSConnection(host, self.server.ports["https"], context=ctx, timeout=5)

    def post_json(self, conn, path, obj, raw=None):
        conn.request("POST", path, body=raw if raw is not None else json.dumps(obj),
                     headers={"Content-Type": "application/json"})
        response = conn.getresponse()
        return response.status, json.loads(response.read())

    def test_server_address_over_https_with_the_test_ca(self):
        self.server.ok("set", encrypt=True, update_control="<UpdateControl version=\"3\"/>")
        for host in ("127.0.0.1", "localhost"):
            conn = self.https(host)
            status, reply = self.post_json(conn, "/api/v2/get-server-addr",
                                           {"game_id": GAME_ID, "key": "bod_ndefz_diluno"})
            conn.close()
            self.assertEqual((status, reply["code"], reply["msg"]), (200, 0, "success"))
            data = json.loads(aes(base64.b64decode(reply["data"]), decrypt=True))
            self.assertEqual(data, {"server_addr": "127.0.0.1", "server_port": self.server.ports["socket"],
                                    "http_addr": "127.0.0.1", "http_port": self.server.ports["https"],
                                    "encrypt": True,
                                    "val": json.dumps({"bod_ndefz_diluno": "<UpdateControl version=\"3\"/>"})})
        with self.assertRaises(ssl.SSLCertVerificationError):
            self.https(cafile=False).request("GET", "/ports")

    def test_server_address_refusals_and_overrides(self):
        conn = http.client.HTTPConnection("127.0.0.1", self.server.ports["http"], timeout=5)
        for body, code in [({"game_id": 1, "key": "bod_ndefz_diluno"}, 2), ({"game_id": GAME_ID, "key": "x"}, 1),
                           ({"game_id": str(GAME_ID), "key": "bod_ndefz_diluno"}, 2), ("[1]", 1), (None, 1)]:
            raw = b"\xff{" if body is None else (body.encode() if isinstance(body, str) else None)
            with self.subTest(body=body):
                self.assertEqual(self.post_json(conn, "/api/v2/get-server-addr", body, raw)[1]["code"], code)
        self.server.ok("set", server_addr_data={"server_port": "8101", "val": None}, val="{}")
        reply = self.post_json(conn, "/api/v2/get-server-addr", {"game_id": GAME_ID, "key": "bod_ndefz_diluno"})[1]
        data = json.loads(aes(base64.b64decode(reply["data"]), decrypt=True))
        self.assertEqual((data["server_port"], "val" in data, data["encrypt"]), ("8101", False, False))
        self.server.ok("json_on", path="/api/v2/get-server-addr", times=1,
                       reply={"code": -9999, "msg": "{\"title\":\"t\"}", "data": {"a": 1}})
        reply = self.post_json(conn, "/api/v2/get-server-addr", {})[1]
        self.assertEqual(json.loads(aes(base64.b64decode(reply["data"]), decrypt=True)), {"a": 1})
        self.assertEqual(reply["code"], -9999)
        self.assertEqual(self.post_json(conn, "/api/v2/get-server-addr", {})[1]["code"], 1)  # the rule ran out
        conn.request("GET", "/client/config?keys=bod_ndefz_diluno,cfg_constantValue")
        self.assertEqual(json.loads(conn.getresponse().read()),
                         {"code": 0, "msg": "success", "data": {"bod_ndefz_diluno": ""}})
        conn.close()

    def pb_post(self, body, token=None):
        conn = self.https()
        headers = {"Content-Type": "application/x-protobuf"}
        if token:
            headers["X-Brenzo-Session-Token"] = token
        conn.request("POST", "/brenzo/v1/rpc", body=body, headers=headers)
        response = conn.getresponse()
        result = response.status, response.getheader("X-Brenzo-Session-Token"), response.read()
        conn.close()
        return result

    def test_protobuf_post_service(self):
        body = ld(20, ld(1, "123") + ld(2, b""))
        self.assertEqual(self.pb_post(body), (200, None, body))
        self.server.ok("set", session_token="tok-1")
        self.server.ok("pb_on", id=124, action="error", code=7, message="denied")
        status, token, reply = self.pb_post(ld(20, ld(1, "124") + ld(2, b"q")), token="mine")
        self.assertEqual((status, token), (200, "tok-1"))
        msg_id, raw, _ = read_packet(reply)
        self.assertEqual((msg_id, fields(raw)), (MSG_ERROR, [(1, 0, 7), (2, 2, b"denied")]))
        requests = self.server.ok("http_log")["requests"]
        self.assertIn(["X-Brenzo-Session-Token", "mine"], requests[-1]["headers"])
        self.assertEqual(base64.b64decode(requests[-1]["body_b64"]), ld(20, ld(1, "124") + ld(2, b"q")))
        self.server.ok("pb_on", id=125, status=500, body_hex="0102", session_token="")
        self.assertEqual(self.pb_post(ld(20, ld(1, "125"))), (500, "", b"\x01\x02"))
        for broken in (b"\xff\xff", ld(20, ld(1, "x1")), ld(1, "only reserved1")):
            with self.subTest(broken=broken):
                status, _, reply = self.pb_post(broken)
                self.assertEqual((status, read_packet(reply)[0]), (400, MSG_ERROR))

    def test_plain_endpoints_for_http_clients(self):
        conn = http.client.HTTPConnection("127.0.0.1", self.server.ports["http"], timeout=5)
        conn.request("GET", "/test/status/503")
        response = conn.getresponse()
        self.assertEqual((response.status, response.read()), (503, b"status 503"))
        conn.request("GET", "/test/gzip", headers={"Accept-Encoding": "gzip"})
        response = conn.getresponse()
        self.assertEqual(response.getheader("Content-Encoding"), "gzip")
        self.assertTrue(gzip.decompress(response.read()).startswith(b"gzip body line\n"))
        conn.request("GET", "/test/cookie/set?session=abc")
        response = conn.getresponse()
        response.read()
        self.assertEqual(response.getheader("Set-Cookie"), "session=abc; Path=/")
        conn.request("GET", "/test/cookie/get", headers={"Cookie": "session=abc"})
        self.assertEqual(json.loads(conn.getresponse().read()), {"cookie": "session=abc"})
        conn.request("POST", "/test/echo", body=b"hello")
        self.assertEqual(json.loads(conn.getresponse().read())["body"], "hello")
        conn.request("GET", "/test/bytes/300")
        self.assertEqual(conn.getresponse().read(), bytes(i % 251 for i in range(300)))
        # The log follows each reply's body as it goes out, in pieces for a long one.
        conn.request("GET", "/test/bytes/200000")
        self.assertEqual(len(conn.getresponse().read()), 200000)
        conn.request("HEAD", "/test/bytes/1000")
        conn.getresponse().read()
        # The last piece is counted just after it is written: the client may read it first.
        expected_sent = [300, 200000, 0]
        for _ in range(100):
            logged = [(r["method"], r["path"], r.get("status"), r.get("size"), r.get("sent"))
                      for r in self.server.ok("http_log")["requests"] if r["path"].startswith("/test/bytes/")]
            if [entry[4] for entry in logged] == expected_sent:
                break
            time.sleep(0.02)
        self.assertEqual(logged, [("GET", "/test/bytes/300", 200, 300, 300),
                                  ("GET", "/test/bytes/200000", 200, 200000, 200000),
                                  ("HEAD", "/test/bytes/1000", 200, 1000, 0)])
        conn.close()
        conn = http.client.HTTPConnection("127.0.0.1", self.server.ports["http"], timeout=0.2)
        conn.request("GET", "/test/delay/1000")
        with self.assertRaises(socket.timeout):
            conn.getresponse()
        conn.close()


class LifecycleTest(unittest.TestCase):
    def test_ports_line_and_ports_file(self):
        tmp = tempfile.mkdtemp(prefix="devserver-test-")
        try:
            ports_file = os.path.join(tmp, "ports.json")
            login_file = os.path.join(tmp, "login.bin")
            with open(login_file, "wb") as f:
                f.write(b"\x0a\x02ok")
            server = Devserver("--ports-file", ports_file, "--encrypt", "--login-response", login_file,
                               "--login-request-id", "77", "--time-zone", "3")
            self.assertEqual(sorted(server.ports), ["ca", "control", "http", "https", "kcp", "pid", "socket"])
            self.assertTrue(all(isinstance(server.ports[k], int) and server.ports[k] > 0
                                for k in ("socket", "http", "https", "control")))
            with open(ports_file) as f:
                self.assertEqual(json.loads(f.read()), server.ports)
            with open(server.ports["ca"]) as f:
                self.assertIn("BEGIN CERTIFICATE", f.read())
            # The options are the start values that "reset" brings back.
            server.ok("set", encrypt=False, time_zone=1)
            server.ok("reset")
            client = GameClient(server, cipher=True)
            client.send(77, b"")
            client.send(SYNC_REQ, b"")
            self.assertEqual(client.recv(), (LOGIN_RSP, b"\x0a\x02ok", "77"))
            self.assertEqual(fields(client.recv()[1])[1], (2, 0, 3))
            client.close()
            ca_dir = os.path.dirname(server.ports["ca"])
            server.ok("shutdown")
            self.assertEqual(server.proc.wait(10), 0)
            self.assertFalse(os.path.exists(ca_dir))
            server.stop()
        finally:
            shutil.rmtree(tmp, ignore_errors=True)

    def test_dies_with_its_parent_and_with_stdin(self):
        tmp = tempfile.mkdtemp(prefix="devserver-test-")
        self.addCleanup(shutil.rmtree, tmp, True)
        # A parent that starts the devserver, reports its pid, then is killed.
        parent = subprocess.Popen([PYTHON, "-c", (
            "import subprocess, sys, time\n"
            "p = subprocess.Popen([sys.argv[1], sys.argv[2], '--config', sys.argv[3], '--quiet'],"
            " stdout=subprocess.PIPE)\n"
            "sys.stdout.write(p.stdout.readline().decode()); sys.stdout.flush(); time.sleep(60)\n"),
            PYTHON, DEVSERVER, write_config(tmp)], stdout=subprocess.PIPE)
        pid = json.loads(parent.stdout.readline())["pid"]
        parent.kill()
        parent.wait()
        parent.stdout.close()
        self.assertTrue(wait_gone(pid, 5), "devserver outlived its parent")

        server = Devserver("--exit-on-stdin-eof", stdin=subprocess.PIPE)
        server.proc.stdin.close()
        self.assertEqual(server.proc.wait(5), 0)
        server.stop()

    def test_bad_settings_end_with_a_clear_error(self):
        tmp = tempfile.mkdtemp(prefix="devserver-test-")
        try:
            secret = base64.b64encode(b"k" * 20).decode()
            cases = [(write_config(tmp, "a.json", CryptoKey=secret), "16, 24 or 32 bytes"),
                     (os.path.join(tmp, "missing.json"), "cannot read"),
                     (write_config(tmp, "b.json", CryptoIV="***"), "base64"),
                     (write_config(tmp, "c.json", GameId="9999"), "GameId")]
            for path, text in cases:
                with self.subTest(text):
                    result = subprocess.run([PYTHON, DEVSERVER, "--config", path], stdout=subprocess.PIPE,
                                            stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, timeout=20)
                    self.assertEqual((result.returncode, result.stdout), (2, b""))
                    self.assertIn(text, result.stderr.decode())
                    self.assertNotIn(secret, result.stderr.decode())
        finally:
            shutil.rmtree(tmp, ignore_errors=True)

    def test_background_start_and_stop_as_a_fixture_does(self):
        tmp = tempfile.mkdtemp(prefix="devserver-test-")
        try:
            ports_file = os.path.join(tmp, "fixture.ports.json")
            start = subprocess.run([PYTHON, DEVSERVER, "--background", "--ports-file", ports_file,
                                    "--config", write_config(tmp)], stdout=subprocess.PIPE, timeout=30)
            self.assertEqual(start.returncode, 0)
            with open(ports_file) as f:
                ports = json.loads(f.read())
            self.assertEqual(json.loads(start.stdout), ports)
            with socket.create_connection(("127.0.0.1", ports["socket"]), timeout=5) as sock:
                body = client_packet(MSG_PING, b"")
                sock.sendall(struct.pack("<i", len(body)) + body)
                self.assertEqual(len(sock.recv(4)), 4)
            stop = subprocess.run([PYTHON, DEVSERVER, "--stop", ports_file], timeout=30)
            self.assertEqual(stop.returncode, 0)
            self.assertTrue(wait_gone(ports["pid"], 5))
            self.assertFalse(os.path.exists(ports_file))
        finally:
            shutil.rmtree(tmp, ignore_errors=True)


def wait_gone(pid, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            os.kill(pid, 0)
            with open("/proc/%d/stat" % pid) as f:
                if f.read().rsplit(")", 1)[1].split()[0] == "Z":
                    return True
        except (ProcessLookupError, FileNotFoundError):
            return True
        time.sleep(0.05)
    return False


class ContentTest(unittest.TestCase):
    """The content folders under /content/ and the update control that points at them."""

    @classmethod
    def setUpClass(cls):
        cls.content = tempfile.mkdtemp(prefix="devserver-content-")
        folder = os.path.join(cls.content, "10140005")
        os.makedirs(os.path.join(folder, "ui"))
        for rel, data in (("a.bundle", b"abc"), ("ui/b.bundle", b"\x00" * 300), ("readme.xml", b"<ReadMeFile/>"),
                          ("androidBundle.7z", b"7z"), ("filelist.bundle", b"bundle")):
            with open(os.path.join(folder, rel), "wb") as f:
                f.write(data)
        os.makedirs(os.path.join(cls.content, "10140010"))
        with open(os.path.join(cls.content, "10140010", "filelist.txt"), "w") as f:
            f.write('{"FileList": []}')
        cls.server = Devserver("--content-dir", cls.content)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.content, ignore_errors=True)

    def get(self, path):
        conn = http.client.HTTPConnection("127.0.0.1", self.server.ports["http"], timeout=5)
        conn.request("GET", path)
        response = conn.getresponse()
        body = response.read()
        conn.close()
        return response.status, body

    def test_files_and_generated_file_lists(self):
        self.assertEqual(self.get("/content/10140005/a.bundle"), (200, b"abc"))
        self.assertEqual(self.get("/content/10140005/readme.xml?timestamp=5"), (200, b"<ReadMeFile/>"))
        status, body = self.get("/content/10140005/filelist.txt")
        self.assertEqual(status, 200)
        self.assertEqual(json.loads(body), {"FileList": [
            {"DataPath": "a.bundle", "CRC": 0x352441C2, "Size": 3, "StreamFile": False},
            {"DataPath": "ui/b.bundle", "CRC": zlib.crc32(b"\x00" * 300), "Size": 300, "StreamFile": False}]})
        # A folder's own list is served as it is.
        self.assertEqual(self.get("/content/10140010/filelist.txt"), (200, b'{"FileList": []}'))
        self.assertEqual(self.get("/content/10140099/filelist.txt")[0], 404)
        self.assertEqual(self.get("/content/10140005/missing.bundle")[0], 404)

    def test_paths_outside_the_content_folder(self):
        for path in ("/content/../devserver.py", "/content/%2e%2e/%2e%2e/etc/passwd", "/content//etc/passwd",
                     "/content/10140005/../../x"):
            self.assertEqual(self.get(path)[0], 404, path)

    def test_update_control_points_at_the_content(self):
        self.server.ok("set", update_control='<update_control version="2"><x data_addr="{content}/"/></update_control>')
        conn = http.client.HTTPConnection("127.0.0.1", self.server.ports["http"], timeout=5)
        conn.request("POST", "/api/v2/get-server-addr", body=json.dumps({"game_id": GAME_ID, "key": "bod_ndefz_diluno"}),
                     headers={"Content-Type": "application/json"})
        reply = json.loads(conn.getresponse().read())
        conn.close()
        data = json.loads(aes(base64.b64decode(reply["data"]), decrypt=True))
        control = json.loads(data["val"])["bod_ndefz_diluno"]
        self.assertIn('data_addr="http://127.0.0.1:%d/content/"' % self.server.ports["http"], control)
        self.server.ok("reset")


class FixtureClientTest(unittest.TestCase):
    """Runs only under CTest, inside the devserver fixture: reads the ports file it was given."""

    @unittest.skipUnless(os.environ.get("CLUB_DEVSERVER_PORTS"), "needs the CTest fixture")
    def test_fixture_server_answers(self):
        with open(os.environ["CLUB_DEVSERVER_PORTS"]) as f:
            ports = json.loads(f.readline())
        with socket.create_connection(("127.0.0.1", ports["socket"]), timeout=5) as sock:
            body = client_packet(MSG_PING, ld(1, vi(1, 9)))
            sock.sendall(struct.pack("<i", len(body)) + body)
            reply = sock.makefile("rb")
            (length,) = struct.unpack("<i", reply.read(4))
            self.assertEqual(read_packet(reply.read(length))[:2], (MSG_PING, ld(1, vi(1, 9))))


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    unittest.main()
