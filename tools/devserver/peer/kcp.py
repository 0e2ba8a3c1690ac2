"""KCP reliable messages over UDP, for the game server's datagram transport.

Segments: a 24-byte little-endian header (conv u32, cmd u8, frg u8, wnd u16, ts u32, sn u32, una u32,
len u32) and len data bytes; several segments per datagram up to the MTU of 1400 bytes. Commands:
81 push, 82 ack, 83 window probe, 84 window tell. Settings: send window 32, receive window 128,
RTO 200 ms at first and at least 100 ms, a flush every 100 ms, no fast resend, no congestion window.

KcpEchoServer answers every message with the same bytes; each peer address is one session, whose
conversation id is the one of its first datagram.
"""
import socket
import struct
import threading
import time

HEADER = struct.Struct("<IBBHIIII")
PUSH, ACK, WASK, WINS = 81, 82, 83, 84
MTU = 1400
MSS = MTU - HEADER.size
SND_WND, RCV_WND = 32, 128
INTERVAL = 100
RTO_MIN, RTO_INIT, RTO_MAX = 100, 200, 60000


def _diff(a, b):
    """a - b as a signed 32-bit number (sequence numbers and clocks wrap)."""
    d = (a - b) & 0xFFFFFFFF
    return d - 0x100000000 if d & 0x80000000 else d


class Kcp:
    def __init__(self, conv, output):
        self.conv = conv
        self.output = output  # called with each datagram (bytes)
        self.snd_una = self.snd_nxt = self.rcv_nxt = 0
        self.rmt_wnd = RCV_WND
        self.srtt = self.rttvar = 0
        self.rto = RTO_INIT
        self.current = 0
        self.updated = False
        self.ts_flush = 0
        self.tell = False
        self.snd_queue = []  # [frg, data]
        self.snd_buf = []  # dicts: sn frg data xmit rto resendts
        self.rcv_buf = {}  # sn -> (frg, data)
        self.rcv_queue = []  # (frg, data)
        self.acks = []

    # --- messages -----------------------------------------------------------------------------
    def send(self, data):
        count = max(1, (len(data) + MSS - 1) // MSS)
        if not data or count >= RCV_WND:
            return -1
        for i in range(count):
            self.snd_queue.append((count - i - 1, data[i * MSS:(i + 1) * MSS]))
        return 0

    def peeksize(self):
        if not self.rcv_queue:
            return -1
        frg = self.rcv_queue[0][0]
        if len(self.rcv_queue) < frg + 1:
            return -1
        size = 0
        for f, data in self.rcv_queue:
            size += len(data)
            if f == 0:
                break
        return size

    def recv(self):
        if self.peeksize() < 0:
            return None
        was_full = len(self.rcv_queue) >= RCV_WND
        parts = []
        while self.rcv_queue:
            f, data = self.rcv_queue.pop(0)
            parts.append(data)
            if f == 0:
                break
        self._move_in_order()
        if was_full and len(self.rcv_queue) < RCV_WND:
            self.tell = True
        return b"".join(parts)

    # --- datagrams ----------------------------------------------------------------------------
    def input(self, datagram):
        segments = []
        at = 0
        while at < len(datagram):
            if len(datagram) - at < HEADER.size:
                return -2
            conv, cmd, frg, wnd, ts, sn, una, length = HEADER.unpack_from(datagram, at)
            at += HEADER.size
            if conv != self.conv:
                return -1
            if length > len(datagram) - at:
                return -2
            if cmd not in (PUSH, ACK, WASK, WINS):
                return -3
            segments.append((cmd, frg, wnd, ts, sn, una, datagram[at:at + length]))
            at += length
        for cmd, frg, wnd, ts, sn, una, data in segments:
            self.rmt_wnd = wnd
            self.snd_buf = [s for s in self.snd_buf if _diff(s["sn"], una) >= 0]
            if cmd == ACK:
                rtt = _diff(self.current, ts)
                if rtt >= 0:
                    self._update_rtt(rtt)
                self.snd_buf = [s for s in self.snd_buf if s["sn"] != sn]
            elif cmd == PUSH:
                if _diff(sn, self.rcv_nxt + RCV_WND) < 0:
                    self.acks.append((sn, ts))
                    if _diff(sn, self.rcv_nxt) >= 0 and sn not in self.rcv_buf:
                        self.rcv_buf[sn] = (frg, data)
                        self._move_in_order()
            elif cmd == WASK:
                self.tell = True
            self.snd_una = self.snd_buf[0]["sn"] if self.snd_buf else self.snd_nxt
        return 0

    def _move_in_order(self):
        while self.rcv_nxt in self.rcv_buf and len(self.rcv_queue) < RCV_WND:
            self.rcv_queue.append(self.rcv_buf.pop(self.rcv_nxt))
            self.rcv_nxt = (self.rcv_nxt + 1) & 0xFFFFFFFF

    def _update_rtt(self, rtt):
        if self.srtt == 0:
            self.srtt, self.rttvar = rtt, rtt // 2
        else:
            self.rttvar = (3 * self.rttvar + abs(rtt - self.srtt)) // 4
            self.srtt = max(1, (7 * self.srtt + rtt) // 8)
        self.rto = min(RTO_MAX, max(RTO_MIN, self.srtt + max(INTERVAL, 4 * self.rttvar)))

    # --- clock --------------------------------------------------------------------------------
    def update(self, now):
        self.current = now & 0xFFFFFFFF
        if not self.updated:
            self.updated = True
            self.ts_flush = self.current
        slap = _diff(self.current, self.ts_flush)
        if slap >= 10000 or slap < -10000:
            self.ts_flush, slap = self.current, 0
        if slap >= 0:
            self.ts_flush = (self.ts_flush + INTERVAL) & 0xFFFFFFFF
            if _diff(self.current, self.ts_flush) >= 0:
                self.ts_flush = (self.current + INTERVAL) & 0xFFFFFFFF
            self._flush()

    def _flush(self):
        out = bytearray()
        wnd = max(0, RCV_WND - len(self.rcv_queue))

        def put(cmd, frg, ts, sn, data=b""):
            nonlocal out
            if len(out) + HEADER.size + len(data) > MTU:
                self.output(bytes(out))
                out = bytearray()
            out += HEADER.pack(self.conv, cmd, frg, wnd, ts, sn, self.rcv_nxt, len(data)) + data

        for sn, ts in self.acks:
            put(ACK, 0, ts, sn)
        self.acks = []
        if self.tell:
            put(WINS, 0, 0, 0)
            self.tell = False
        window = min(SND_WND, self.rmt_wnd)
        while self.snd_queue and _diff(self.snd_nxt, self.snd_una + window) < 0:
            frg, data = self.snd_queue.pop(0)
            self.snd_buf.append({"sn": self.snd_nxt, "frg": frg, "data": data, "xmit": 0, "rto": 0, "resendts": 0})
            self.snd_nxt = (self.snd_nxt + 1) & 0xFFFFFFFF
        for s in self.snd_buf:
            if s["xmit"] == 0:
                s["rto"] = self.rto
                s["resendts"] = self.current + s["rto"] + (self.rto >> 3)
            elif _diff(self.current, s["resendts"]) >= 0:
                s["rto"] = min(RTO_MAX, s["rto"] + max(s["rto"], self.rto))
                s["resendts"] = self.current + s["rto"]
            else:
                continue
            s["xmit"] += 1
            put(PUSH, s["frg"], self.current, s["sn"], s["data"])
        if out:
            self.output(bytes(out))


class KcpEchoServer:
    """A UDP port where every KCP message is sent back to its sender."""

    def __init__(self, state):
        self.state = state
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.settimeout(0.005)
        self.port = self.sock.getsockname()[1]
        self._sessions = {}
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, name="kcp-echo", daemon=True)
        self._start = time.monotonic()

    def start(self):
        self._thread.start()

    def stop(self):
        self._stop.set()
        self._thread.join(2)
        self.sock.close()

    def _now(self):
        return int((time.monotonic() - self._start) * 1000)

    def _session(self, address, datagram):
        kcp = self._sessions.get(address)
        if kcp is None and len(datagram) >= 4:
            conv = struct.unpack_from("<I", datagram)[0]
            kcp = Kcp(conv, lambda data, a=address: self.sock.sendto(data, a))
            self._sessions[address] = kcp
            self.state.log("kcp session %s:%d conv %08x" % (address[0], address[1], conv))
        return kcp

    def _run(self):
        while not self._stop.is_set():
            try:
                datagram, address = self.sock.recvfrom(65536)
            except socket.timeout:
                datagram = None
            except OSError:
                if self._stop.is_set():
                    return
                datagram = None
            now = self._now()
            if datagram is not None:
                kcp = self._session(address, datagram)
                if kcp is not None and kcp.input(datagram) < 0:
                    self.state.log("kcp datagram of %d bytes refused" % len(datagram))
            for kcp in list(self._sessions.values()):
                kcp.update(now)
                while True:
                    message = kcp.recv()
                    if message is None:
                        break
                    kcp.send(message)
