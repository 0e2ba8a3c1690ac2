#!/usr/bin/python3
"""The main road of the app, end to end: makes the sample content and the login reply, starts the
devserver on free loopback ports, runs club-client on a fresh data folder (content update,
start-up, first-run login panel, the guest button pressed through the event system, sign-in,
lobby, a few seconds of frames, screenshot), then again on the same folder (automatic sign-in with
the stored login type), checks both runs and prints a short summary from engine-level facts.

    main_road.py --build BUILD_DIR [--work DIR] [--screenshot lobby.png] [--expect-image PNG]
                 [--tolerance PIXEL_FRACTION] [--bench N] [--cipher]

With --cipher the devserver switches the packet cipher on in its server-address reply, and every
message that reaches it must have come enciphered.

Exits 0 when every check passes, 1 with the reason on the first failure, 2 on bad arguments.
"""
import argparse
import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SETTINGS = os.path.join(ROOT, "config", "dev-settings.json")
CONTENT = os.path.join(ROOT, "content", "sample")
PLAYER_NAME = "Ada Lovelace"
# The sample's one content step after the packaged content: the first run downloads it.
CONTENT_STEP = 10140001
LOGIN_REQUEST_ID = 10486017
LOGIN_RESPONSE_ID = 10486018
PING_ID = -2
TIME_SYNC_REQUEST_ID = 0x10020004
# What the summary calls each message the client sends; others are named by their id.
MESSAGE_NAMES = {LOGIN_REQUEST_ID: "login", PING_ID: "heartbeats", TIME_SYNC_REQUEST_ID: "time sync"}
GUEST_LOGIN_TYPE = 1
RUN_LIMIT_SECONDS = 90
# Frames in the lobby before quitting: long enough for a heartbeat (every 5 s) to go out.
LINGER_SECONDS = 6.0
# Made on the scripts' first panel request (LoginManager.AutoLogin), once the start-up is done.
FIRST_PANEL_REQUEST = "!_UIResourceManager"


class RoadFailure(Exception):
    pass


class Stage:
    """Prints a stage as it starts and its time when it ends, so a long road shows where it is."""

    def __init__(self, name):
        self.name = name

    def __enter__(self):
        print("demo: %s ..." % self.name, flush=True)
        self.started = time.monotonic()
        return self

    def __exit__(self, kind, _value, _trace):
        if kind is None:
            print("demo: %s done in %.1f s" % (self.name, time.monotonic() - self.started), flush=True)
        return False


def bounded(convert, low, high, words):
    """An argparse type: a number that `convert` reads, from low to high (high None: no limit)."""
    def parse(text):
        try:
            value = convert(text)
        except ValueError:
            value = None
        if value is None or value != value or value < low or (high is not None and value > high):
            raise argparse.ArgumentTypeError("must be %s, not %r" % (words, text))
        return value
    return parse


non_negative_int = bounded(int, 0, None, "a whole number 0 or more")
fraction = bounded(float, 0.0, 1.0, "a number from 0 to 1")


def run(cmd, **kw):
    result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)
    if result.returncode != 0:
        raise RoadFailure("%s failed (%d): %s" % (os.path.basename(cmd[0]), result.returncode,
                                                   (result.stderr or result.stdout).decode(errors="replace")[-2000:]))
    return result.stdout


def write_atomic(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
        f.flush()
        os.fsync(f.fileno())
    os.replace(tmp, path)


# ---- content and peers ----

def make_content(build, work):
    out = os.path.join(work, "content")
    run(["/usr/bin/python3", os.path.join(ROOT, "tools", "contentpack", "contentpack.py"), "--config", SETTINGS,
         "--content", CONTENT, "--out", out,
         "--bundletool", os.path.join(build, "tools", "bundletool", "bundletool"),
         "--tablepack", os.path.join(build, "tools", "tablepack", "tablepack"),
         "--step", "%d=%s" % (CONTENT_STEP, os.path.join(CONTENT, "steps", str(CONTENT_STEP)))])
    return out


def make_login_response(work):
    text = ('code: 0 player_name: "%s" player_id: 1001 coins: 2500 club_name: "Queen\'s Table"\n' % PLAYER_NAME)
    payload = run(["protoc", "-I", os.path.join(CONTENT, "proto"), "--encode=sample.LoginResponse",
                   "sample_login.proto"], input=text.encode())
    path = os.path.join(work, "login_response.bin")
    write_atomic(path, payload)
    return path


class Devserver:
    def __init__(self, work, content, login_response, cipher=False):
        self.process = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(ROOT, "tools", "devserver", "devserver.py"), "--config", SETTINGS,
             "--content-dir", os.path.join(content, "server"),
             "--update-control", os.path.join(content, "server", "update_control.xml"),
             "--login-response", login_response, "--tls-dir", os.path.join(work, "tls"),
             "--exit-on-stdin-eof", "--quiet"] + (["--encrypt"] if cipher else []),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(os.path.join(work, "devserver.log"), "wb"))
        line = self.process.stdout.readline()
        if not line:
            raise RoadFailure("the devserver did not start (see %s)" % os.path.join(work, "devserver.log"))
        self.ports = json.loads(line)
        self.control = socket.create_connection(("127.0.0.1", self.ports["control"]), timeout=30)
        self.reader = self.control.makefile("rb")

    def command(self, **cmd):
        self.control.sendall((json.dumps(cmd) + "\n").encode())
        answer = json.loads(self.reader.readline())
        if not answer.get("ok"):
            raise RoadFailure("devserver refused %s: %s" % (cmd.get("cmd"), answer.get("error")))
        return answer

    def close(self):
        try:
            self.control.close()
        except OSError:
            pass
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.terminate()
                self.process.wait()


def client_settings(work, content, server):
    with open(SETTINGS, encoding="utf-8") as f:
        settings = json.load(f)
    settings.update({
        "ServerAddrUrl": "https://127.0.0.1:%d/api/v2/get-server-addr" % server.ports["https"],
        "CaFile": server.ports["ca"],
        "PackagedFilesDir": os.path.join(content, "packaged"),
    })
    path = os.path.join(work, "client-settings.json")
    write_atomic(path, json.dumps(settings, indent=1).encode())
    return path


def run_client(client, data_dir, settings, work, tag, press, screenshot=None, linger=LINGER_SECONDS, extra=()):
    report = os.path.join(work, tag + "-report.json")
    cmd = [client, "--data-dir", data_dir, "--config", settings, "--seconds", str(RUN_LIMIT_SECONDS), *extra,
           "--watch", "LauncherGame", "--watch", FIRST_PANEL_REQUEST, "--watch", "p_loginPanel",
           "--watch", "p_lobbyPanel",
           "--quit-after", "p_lobbyPanel:%g" % linger, "--report", report,
           "--dump-scene", os.path.join(work, tag + "-scene.json")]
    if press:
        cmd += ["--press", "p_loginPanel/btnGuest"]
    if screenshot:
        cmd += ["--quit-screenshot", screenshot]
    started = time.monotonic()
    with open(os.path.join(work, tag + "-client.log"), "wb") as log:
        result = subprocess.run(cmd, stdout=log, stderr=subprocess.STDOUT)
    wall = time.monotonic() - started
    if result.returncode != 0:
        raise RoadFailure("%s: club-client exited with %d (see %s)" % (tag, result.returncode, log.name))
    with open(report, encoding="utf-8") as f:
        facts = json.load(f)
    if screenshot and not facts.get("screenshot"):
        raise RoadFailure("%s: no screenshot was written (see %s)" % (tag, log.name))
    facts["wall"] = wall
    facts["log"] = log.name
    return facts


# ---- checks ----

def stored_login_type(data_dir):
    path = os.path.join(data_dir, "PlayerPrefs.json")
    try:
        with open(path, encoding="utf-8") as f:
            prefs = json.load(f)
    except (OSError, ValueError) as error:
        raise RoadFailure("cannot read the stored preferences %s: %s" % (path, error))

    def find(node):
        if isinstance(node, dict):
            if "login_lastplatform_new" in node:
                value = node["login_lastplatform_new"]
                # Stored as {"i": number} (or {"s": text}).
                return value.get("i", value.get("s")) if isinstance(value, dict) else value
            for child in node.values():
                found = find(child)
                if found is not None:
                    return found
        return None
    return find(prefs)


def lobby_texts(facts):
    lobby = facts["watched"].get("p_lobbyPanel", {})
    return lobby.get("texts", []) if lobby.get("shown") else None


def check_run(tag, facts, pressed_expected):
    watched = facts["watched"]
    if not watched.get("LauncherGame", {}).get("shown"):
        raise RoadFailure("%s: the content update never ended (no LauncherGame; see %s)" % (tag, facts["log"]))
    if not watched.get(FIRST_PANEL_REQUEST, {}).get("shown"):
        raise RoadFailure("%s: the start-up never reached the scripts' first panel (see %s)" % (tag, facts["log"]))
    # A later run signs in before the login panel has even loaded, so only the first run needs it.
    if pressed_expected and not watched.get("p_loginPanel", {}).get("shown"):
        raise RoadFailure("%s: the login panel never showed (see %s)" % (tag, facts["log"]))
    if pressed_expected and not facts["pressed"].get("p_loginPanel/btnGuest", {}).get("pressed"):
        raise RoadFailure("%s: the guest button could not be pressed (see %s)" % (tag, facts["log"]))
    texts = lobby_texts(facts)
    if texts is None:
        raise RoadFailure("%s: the lobby never showed (see %s)" % (tag, facts["log"]))
    if not any(PLAYER_NAME in t for t in texts):
        raise RoadFailure("%s: the lobby does not show the player's name: %r" % (tag, texts))
    if "content %d" % CONTENT_STEP not in texts:
        raise RoadFailure("%s: the scripts are not those of content step %d: %r" % (tag, CONTENT_STEP, texts))


def read_png(path):
    """RGBA rows of an 8-bit RGBA or RGB PNG, top row first."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise RoadFailure("%s is not a PNG" % path)
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise RoadFailure("%s: only 8-bit RGB(A) PNGs are compared" % path)
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                cur[i] = (cur[i] + a) & 255
            elif kind == 2:
                cur[i] = (cur[i] + b) & 255
            elif kind == 3:
                cur[i] = (cur[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(cur) if channels == 4 else bytes(
            v for px in range(width) for v in (cur[px * 3], cur[px * 3 + 1], cur[px * 3 + 2], 255)))
        prev = cur
    return width, height, rows


def compare_images(actual, expected, tolerance):
    """Fails when more than `tolerance` of the pixels differ by more than 8/255 in a channel."""
    aw, ah, arows = read_png(actual)
    ew, eh, erows = read_png(expected)
    if (aw, ah) != (ew, eh):
        raise RoadFailure("the screenshot is %dx%d, the stored image %dx%d" % (aw, ah, ew, eh))
    off = 0
    for arow, erow in zip(arows, erows):
        for i in range(0, len(arow), 4):
            if max(abs(arow[i + k] - erow[i + k]) for k in range(4)) > 8:
                off += 1
    fraction = off / float(aw * ah)
    if fraction > tolerance:
        raise RoadFailure("the screenshot differs from %s in %.2f%% of its pixels (allowed %.2f%%)"
                          % (expected, fraction * 100, tolerance * 100))
    return fraction


def message_counts(server, cipher):
    messages = server.command(cmd="received")["messages"]
    plain = [m["id"] for m in messages if bool(m.get("enciphered")) != cipher]
    if plain:
        raise RoadFailure("messages %r reached the server %s" % (plain, "in clear" if cipher else "enciphered"))
    counts = {}
    for m in messages:
        counts[m["id"]] = counts.get(m["id"], 0) + 1
    return counts, len(messages)


def login_requests(server):
    """The login requests the server got, decoded by protoc from the sample's .proto."""
    decoded = []
    for m in server.command(cmd="received")["messages"]:
        if m["id"] != LOGIN_REQUEST_ID:
            continue
        text = run(["protoc", "-I", os.path.join(CONTENT, "proto"), "--decode=sample.LoginRequest",
                    "sample_login.proto"], input=base64.b64decode(m.get("raw_b64") or "")).decode()
        fields = {}
        for line in text.splitlines():
            name, _, value = line.partition(": ")
            fields[name.strip()] = value.strip().strip('"')
        decoded.append(fields)
    return decoded


def check_login_request(tag, server, reconnect):
    requests = login_requests(server)
    if not requests:
        raise RoadFailure("%s: the server got no login request" % tag)
    request = requests[-1]
    # The key itself is a sign-in secret: checked for presence only, never printed.
    problems = []
    if request.get("login_type") != str(GUEST_LOGIN_TYPE):
        problems.append("login type %r" % request.get("login_type"))
    if not request.get("key"):
        problems.append("no key")
    if request.get("language") != "English":
        problems.append("language %r" % request.get("language"))
    if (request.get("is_reconnect") == "true") != reconnect:
        problems.append("reconnect flag %r" % request.get("is_reconnect"))
    if problems:
        raise RoadFailure("%s: the login request is wrong: %s" % (tag, ", ".join(problems)))


def seconds(facts, name):
    entry = facts["watched"].get(name, {})
    return entry.get("seconds") if entry.get("shown") else None


def messages_text(counts, total):
    """Every message the client sent, each kind named: "12 messages to the server (1 login, ...)"."""
    parts = ["%d %s" % (counts[i], MESSAGE_NAMES[i]) for i in MESSAGE_NAMES if counts.get(i)]
    parts += ["%d of message %d" % (n, i) for i, n in sorted(counts.items()) if i not in MESSAGE_NAMES]
    return "%d messages to the server (%s)" % (total, ", ".join(parts) if parts else "none")


def update_text(server, content):
    """What the content update fetched in this run: each package's step and size, or up to date."""
    fetched = {}
    for request in server.command(cmd="http_log", clear=True)["requests"]:
        path = request.get("path", "")
        if request.get("method") == "GET" and path.endswith(".7z"):
            parts = path.strip("/").split("/")
            if parts and parts[0] == "content":  # the devserver serves the content folder under /content/
                parts = parts[1:]
            step = parts[-2] if len(parts) >= 2 else "?"
            local = os.path.join(content, "server", *parts)
            fetched[step] = os.path.getsize(local) if os.path.isfile(local) else None
    if not fetched:
        return "update: content up to date, nothing fetched"
    return "update: fetched " + ", ".join(
        "content step %s (%s)" % (step, "%d bytes" % size if size is not None else "size unknown")
        for step, size in sorted(fetched.items()))


def summary_line(tag, facts, counts, total):
    update = seconds(facts, "LauncherGame")
    scripts = seconds(facts, FIRST_PANEL_REQUEST)
    lobby = seconds(facts, "p_lobbyPanel")
    pressed = facts["pressed"].get("p_loginPanel/btnGuest", {})
    sign_in_from = pressed.get("seconds") if pressed.get("pressed") else scripts
    how = "from the guest button" if pressed.get("pressed") else "automatic"
    return ("%s: update %.2f s, start-up %.2f s, sign-in %.2f s (%s; lobby at %.2f s); %s; %d frames" % (
                tag, update, scripts - update, lobby - sign_in_from, how, lobby, messages_text(counts, total),
                facts["frames"]))


def no_update_run(client, server, content, data_dir, settings, work):
    with open(settings, encoding="utf-8") as f:
        direct = json.load(f)
    direct["SocketPort"] = server.ports["socket"]
    direct_settings = os.path.join(work, "client-settings-no-update.json")
    write_atomic(direct_settings, json.dumps(direct, indent=1).encode())
    server.command(cmd="received", clear=True)
    with Stage("third run: --no-update, the installed content"):
        third = run_client(client, data_dir, direct_settings, work, "no-update run", press=False,
                           linger=0, extra=("--no-update",))
    check_run("no-update run", third, pressed_expected=False)
    update3 = update_text(server, content)
    if update3 != "update: content up to date, nothing fetched":
        raise RoadFailure("no-update run: the update ran anyway (%s)" % update3)
    counts3, total3 = message_counts(server, False)
    return third, counts3, total3


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, help="the build folder with app/club-client and tools/")
    parser.add_argument("--work", help="keep the runs' files here (default: a temporary folder, removed)")
    parser.add_argument("--screenshot", help="copy the lobby screenshot here")
    parser.add_argument("--expect-image", help="the stored lobby image to compare the screenshot with")
    parser.add_argument("--tolerance", type=fraction, default=0.01,
                        help="the fraction of pixels that may differ from --expect-image (default 0.01)")
    parser.add_argument("--cipher", action="store_true", help="run with the packet cipher on")
    parser.add_argument("--bench", type=non_negative_int, default=0,
                        help="after the two runs, N more runs on the installed content: time to the lobby")
    parser.add_argument("--check-options", action="store_true",
                        help="only check these options and exit (the demo does this before its build)")
    args = parser.parse_args()
    if args.check_options:
        return 0
    try:
        return road(args)
    except KeyboardInterrupt:
        print("main road interrupted", file=sys.stderr)
        return 130


def road(args):
    build = os.path.abspath(args.build)
    client = os.path.join(build, "app", "club-client")
    work = os.path.abspath(args.work) if args.work else tempfile.mkdtemp(prefix="club-road-")
    os.makedirs(work, exist_ok=True)
    server = None
    try:
        if not os.access(client, os.X_OK):
            raise RoadFailure("no club-client in %s" % build)
        with Stage("content: the sample packed by contentpack"):
            content = make_content(build, work)
        with Stage("server: the devserver on loopback"):
            server = Devserver(work, content, make_login_response(work), cipher=args.cipher)
        settings = client_settings(work, content, server)
        data_dir = os.path.join(work, "data")
        if os.path.exists(data_dir):
            shutil.rmtree(data_dir)
        os.makedirs(data_dir)
        shot = os.path.join(work, "lobby.png")

        server.command(cmd="http_log", clear=True)
        with Stage("first run: update, start-up, guest sign-in, lobby"):
            first = run_client(client, data_dir, settings, work, "first run", press=True, screenshot=shot)
        check_run("first run", first, pressed_expected=True)
        update1 = update_text(server, content)
        login_type = stored_login_type(data_dir)
        if login_type != GUEST_LOGIN_TYPE:
            raise RoadFailure("first run: the stored login type is %r, not %d (guest)" % (login_type, GUEST_LOGIN_TYPE))
        counts1, total1 = message_counts(server, args.cipher)
        check_login_request("first run", server, reconnect=False)
        if counts1.get(PING_ID, 0) < 1:
            raise RoadFailure("first run: no heartbeat reached the server while in the lobby")
        server.command(cmd="received", clear=True)

        with Stage("second run: automatic sign-in"):
            second = run_client(client, data_dir, settings, work, "second run", press=False)
        check_run("second run", second, pressed_expected=False)
        update2 = update_text(server, content)
        counts2, total2 = message_counts(server, args.cipher)
        check_login_request("second run", server, reconnect=False)

        # Without the update the scripts start from the installed content, the game server named
        # by the settings. No service configuration is read then, so the packet cipher stays off:
        # the cipher road has no such run.
        third = None
        if not args.cipher:
            third, counts3, total3 = no_update_run(client, server, content, data_dir, settings, work)

        fraction = None
        if args.expect_image:
            fraction = compare_images(shot, args.expect_image, args.tolerance)
        if args.screenshot:
            shutil.copyfile(shot, args.screenshot)

        print(summary_line("first run ", first, counts1, total1))
        print("            " + update1)
        print(summary_line("second run", second, counts2, total2))
        print("            " + update2)
        if third is not None:
            print(summary_line("no-update ", third, counts3, total3))
        if args.cipher:
            print("packet cipher on: every message reached the server enciphered")
        print("stored login type %d (guest); lobby shows %r" % (login_type, [t for t in lobby_texts(second) if t]))
        if fraction is not None:
            print("screenshot within tolerance of %s (%.2f%% of pixels off)" % (os.path.basename(args.expect_image),
                                                                               fraction * 100))
        if args.bench > 0:
            times = []
            for i in range(args.bench):
                with Stage("bench run %d of %d" % (i + 1, args.bench)):
                    facts = run_client(client, data_dir, settings, work, "bench-%d" % i, press=False, linger=0)
                check_run("bench run %d" % i, facts, pressed_expected=False)
                times.append(seconds(facts, "p_lobbyPanel"))
            times.sort()
            print("process start to lobby shown, content installed, %d runs: median %.3f s, min %.3f s, max %.3f s"
                  % (len(times), times[len(times) // 2], times[0], times[-1]))
        if args.screenshot:
            print("screenshot: %s" % args.screenshot)
        return 0
    except RoadFailure as failure:
        print("main road failed: %s" % failure, file=sys.stderr)
        print("(files kept in %s)" % work, file=sys.stderr)
        args.work = work
        return 1
    finally:
        if server is not None:
            server.close()
        if not args.work:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
