#!/usr/bin/python3
"""The main road of the app, end to end: makes the sample content and the login reply, starts the
devserver on free loopback ports, runs club-client on a fresh data folder (content update to the
first content step, start-up, first-run login panel, the guest button pressed through the event
system, sign-in, lobby; the scripted player taps the first table through the first-run guide
and closes its panel, drags the lobby's recycling list of the club's tables (each row with its
kind's icon from the run-time atlas and a rolling stake), clicks a row and closes the table panel
it opened; it drags the lobby's news page view on one page, and once the news line has typed out,
clicks its link and closes the news panel it opened; the lobby's coin shop buys coins through
the store stand-in, whose report the devserver leaves unanswered once; the lobby shows a rewarded
advert through the advert stand-in and claims its reward, which the server answers with the new
balance; the devserver cuts the game socket and the client reconnects by itself while the lobby
stays; a few seconds of frames, screenshot), then again on the same folder, opened by an app link
that names a table (the server now offers a second content step that changes one table and one
sprite; automatic sign-in with the stored login type; the lobby shows the change and opens the
linked table's panel, which the scripted player closes; the kept purchase report goes out again
and is answered), then from the installed content alone.
Checks every run from the client's report and the server's record and prints a short summary.

    main_road.py --build BUILD_DIR [--work DIR] [--screenshot lobby.png] [--expect-image PNG]
                 [--tolerance PIXEL_FRACTION] [--bench N] [--cipher] [--cuts N]

With --cipher the devserver switches the packet cipher on in its server-address reply, and every
message that reaches it must have come enciphered. --cuts N (default 1): the devserver cuts the
first run's game socket in the lobby, then each further time the client reconnects, at its login
request; 0 leaves it alone.

Exits 0 when every check passes, 1 with the reason on the first failure, 2 on bad arguments.
"""
import argparse
import base64
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

from google.protobuf import message

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The devserver's own message definitions decode the purchase reports it received.
sys.path.insert(0, os.path.join(ROOT, "tools", "devserver"))
from peer import envelope  # noqa: E402
SETTINGS = os.path.join(ROOT, "config", "dev-settings.json")
CONTENT = os.path.join(ROOT, "content", "sample")
PLAYER_NAME = "Ada Lovelace"
# The sample's content steps after the packaged content: the server offers the first to the
# first run, and the second (one table and one sprite changed) from the second run on.
CONTENT_STEPS = (10140001, 10140002)
# What each step's language table says of the featured table, and the coin sprite's colour.
FEATURED = {10140001: "Tonight's table: Diamond Room, stakes 50/100",
            10140002: "Tonight's table: Emerald Room, stakes 200/400"}
COIN_COLOUR = {10140001: "gold", 10140002: "platinum"}
# Where the lobby draws the coin sprite on the 1280x720 screen (left, top, right, bottom).
COIN_BOX = (140, 370, 200, 430)
# The lobby's recycling list of the club's tables: how many, how far apart the rows stand, how
# far the scripted player drags it, and what the sample's scripts show for table i (from 0).
TABLE_LIST = "listTables"
TABLE_COUNT = 200
ROW_STEP = 88
SCROLL_ROWS = 40


def table_row_texts(index):
    return ["Table %03d" % (index + 1), str((index % 8 + 1) * 25)]


# After the drag the scripted player clicks the row of this table (from 0), which opens the table
# panel, and closes the panel with its button.
CLICKED_TABLE = SCROLL_ROWS + 4
TABLE_PANEL = "p_tablePanel"
ROW_PRESS = "%s/Content/%02d" % (TABLE_LIST, CLICKED_TABLE)  # rows are named after their index
CLOSE_PRESS = TABLE_PANEL + "/box/btnClose"
# The same close button pressed the second time the table panel opens (the scripted player's
# name for a repeated press).
CLOSE_AGAIN = CLOSE_PRESS + " #2"
# The first run's newcomer guide: a mask over the lobby but for table 1's row, whose button over
# the hole the scripted player taps; the tap opens table 1, whose panel the player closes before
# the drag (a list under the guide or a panel takes no drag). The table panel so opens twice.
GUIDE_MASK = "guideMask"
GUIDE_PRESS = GUIDE_MASK + "/center/btn_guide"
# The player reads the guide before the tap (by then the hole has closed in on the row), and the
# screen is taken a little before the tap.
GUIDE_TAP_AFTER = 0.8
GUIDE_SHOT_AFTER = 0.7
# Points of the 1280x720 screen: one inside the guide's hole over table 1's row, clear of its
# texts, and one far from it; the lobby screenshot has the same list row and background there.
GUIDE_HOLE_POINT = (1120, 90)
GUIDE_DARK_POINT = (60, 690)
GUIDE_TEXT = "New here? Tap a table to join it."
TABLE_PANEL_OPENINGS = 2
# Each table row's icon, by the table's kind (table i is of kind i % 4), drawn from the run-time
# icon atlas; in the screenshot each kind's icon is a disc of its colour.
ICON_KINDS = ("spades", "hearts", "diamonds", "clubs")
ICON_COLOURS = {"spades": (50, 90, 230), "hearts": (220, 45, 45), "diamonds": (245, 140, 20),
                "clubs": (150, 60, 200)}
ICON_ATLAS = "RenderTextureAtlas"
# Where the list and its rows' icons are on the 1280x720 screen: the list's top and bottom edges,
# the rows' height, and the icons' centre from the row's left edge at x and its top.
LIST_TOP, LIST_BOTTOM = 80, 640
ROW_HEIGHT = 80
ICON_X, ICON_FROM_ROW_TOP = 906, 40
LOGIN_REQUEST_ID = 10486017
LOGIN_RESPONSE_ID = 10486018
PING_ID = -2
TIME_SYNC_REQUEST_ID = 0x10020004
TIME_SYNC_RESPONSE_ID = 0x10021004
# The store's purchase report and the server's answer to it; what the lobby's coin shop buys on
# the first run and the name of the events it sends then.
PURCHASE_REPORT_ID = 20007001
PURCHASE_ANSWER_ID = 21007001
PRODUCT_ID = "coins_100"
PURCHASE_EVENT = "coins_purchase"
# The balance change the server pushes once the lobby is up (after the reconnect, when there is
# one); the lobby's coin label rolls from the login's balance to it.
BALANCE_CHANGE_ID = 10486019
COINS_AT_LOGIN = 2500
COINS_AFTER_CHANGE = 3500
# The rewarded advert of the first lobby: the advert stand-in's default showing (watched to the
# end), then the scripts' claim of its reward, which the server answers with the balance the
# reward makes; the server's later logins carry that balance.
AD_CLAIM_ID = 10486032
AD_REWARD_COINS = 10
AD_SHOWING_STEPS = ["opened", "reward", "paid", "closed"]
AD_REVENUE_EVENT = "admob_ad_revenue"
COINS_AFTER_AD = COINS_AT_LOGIN + AD_REWARD_COINS
# The app link the second run is opened with: its "_p" value names a table of the club (from 1),
# which the lobby opens in the table panel; the scripted player closes it.
APP_LINK_HOST = "links.example.test"
LINKED_TABLE = 123
APP_LINK = "https://%s/open?_p=table%%2F%d" % (APP_LINK_HOST, LINKED_TABLE)
# What the summary calls each message the client sends and each the server sends; others are
# named by their id.
MESSAGE_NAMES = {LOGIN_REQUEST_ID: "login", PING_ID: "heartbeats", TIME_SYNC_REQUEST_ID: "time sync",
                 PURCHASE_REPORT_ID: "purchase report", AD_CLAIM_ID: "advert reward claim"}
SERVER_MESSAGE_NAMES = {LOGIN_RESPONSE_ID: "login", PING_ID: "heartbeats", TIME_SYNC_RESPONSE_ID: "time sync",
                        PURCHASE_ANSWER_ID: "purchase answer", BALANCE_CHANGE_ID: "balance change"}
GUEST_LOGIN_TYPE = 1
RUN_LIMIT_SECONDS = 90
# Frames in the lobby before quitting: long enough for a heartbeat (every 5 s) to go out, and
# for the reconnects after the cuts (the client waits 2 s before trying again).
LINGER_SECONDS = 6.0
# Added to the first run's time in the lobby for each cut: the cut waits for the lobby's purchase,
# advert and guide, and a slow (sanitizer, loaded) client must still see its reconnects through.
LINGER_PER_CUT_SECONDS = 4.0
# How long the lobby is up before the devserver cuts the socket.
LOBBY_BEFORE_CUT_SECONDS = 1.0
# Made on the scripts' first panel request (LoginManager.AutoLogin), once the start-up is done.
FIRST_PANEL_REQUEST = "!_UIResourceManager"
# The panel the host shows while it reconnects.
RECONNECT_PANEL = "p_WeekNetworkPanel"
# The lobby's news: a page view of the news pages from the language table, its page dots, and
# the line under it that types out with a coin picture and a link to the news panel. The
# scripted player drags the view one page on, clicks the link once the line is typed, and
# closes the panel the link opened.
NEWS_VIEW = "news"
NEWS_PAGES = ["Club news: the Friday tournament at 20:00",
              "New tables: two more high-stakes rooms this week",
              "Daily bonus: sign in every day for free coins",
              "Invite a friend and both of you get 500 coins"]
NEWS_DRAG_PIXELS = -300
NEWS_DOT = "newsDots/%02d/Img_On"
NEWS_LINE = "newsLine"
NEWS_LINE_TEXT = ("<quad name=coin size=26 width=1 /> Coins on every table this weekend: "
                  "<a href=news>all the news</a>")
NEWS_LINK = "news"
NEWS_PANEL = "p_newsPanel"
NEWS_PANEL_TITLE = "Club news"
NEWS_CLOSE = NEWS_PANEL + "/box/btnClose"
# Where the news line's coin picture stands on the screen, short of its blue link (left, top,
# right, bottom).
NEWS_LINE_BOX = (60, 560, 400, 610)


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
         *[arg for step in CONTENT_STEPS for arg in ("--step", "%d=%s" % (step, os.path.join(CONTENT, "steps", str(step))))]])
    return out


def update_control(content, step=None):
    """The update control that offers the content steps up to `step` (None: all of them)."""
    name = "update_control.xml" if step is None else "update_control_%d.xml" % step
    return os.path.join(content, "server", name)


def login_response(coins):
    text = ('code: 0 player_name: "%s" player_id: 1001 coins: %d club_name: "Queen\'s Table"\n'
            % (PLAYER_NAME, coins))
    return run(["protoc", "-I", os.path.join(CONTENT, "proto"), "--encode=sample.LoginResponse",
                "sample_login.proto"], input=text.encode())


def make_login_response(work):
    payload = login_response(COINS_AT_LOGIN)
    path = os.path.join(work, "login_response.bin")
    write_atomic(path, payload)
    return path


def make_balance_change(coins=COINS_AFTER_CHANGE):
    return run(["protoc", "-I", os.path.join(CONTENT, "proto"), "--encode=sample.BalanceChange",
                "sample_login.proto"], input=b"coins: %d\n" % coins)


class Control:
    """One connection to the devserver's control port: a command per line, an answer per line."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=90)
        self.reader = self.sock.makefile("rb")

    def command(self, **cmd):
        self.sock.sendall((json.dumps(cmd) + "\n").encode())
        line = self.reader.readline()
        if not line:
            raise RoadFailure("the devserver closed its control connection")
        answer = json.loads(line)
        if not answer.get("ok"):
            raise RoadFailure("devserver refused %s: %s" % (cmd.get("cmd"), answer.get("error")))
        return answer

    def close(self):
        try:
            self.reader.close()
            self.sock.close()
        except OSError:
            pass


class Devserver:
    def __init__(self, work, content, login_response, cipher=False):
        self.process = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(ROOT, "tools", "devserver", "devserver.py"), "--config", SETTINGS,
             "--content-dir", os.path.join(content, "server"),
             "--update-control", update_control(content, CONTENT_STEPS[0]),
             "--login-response", login_response, "--tls-dir", os.path.join(work, "tls"),
             "--exit-on-stdin-eof", "--quiet"] + (["--encrypt"] if cipher else []),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(os.path.join(work, "devserver.log"), "wb"))
        line = self.process.stdout.readline()
        if not line:
            raise RoadFailure("the devserver did not start (see %s)" % os.path.join(work, "devserver.log"))
        self.ports = json.loads(line)
        self.control = Control(self.ports["control"])

    def command(self, **cmd):
        return self.control.command(**cmd)

    def connect(self):
        """Another control connection, for a thread of its own."""
        return Control(self.ports["control"])

    def offer(self, content, step=None):
        """From now on the update control offers the content steps up to `step` (None: all)."""
        with open(update_control(content, step), encoding="utf-8") as f:
            self.command(cmd="set", update_control=f.read())

    def close(self):
        self.control.close()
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


def package_step(request):
    """The content step whose package an HTTP request fetched, or None for any other request."""
    path = request.get("path", "")
    if request.get("method") != "GET" or not path.endswith(".7z"):
        return None
    parts = path.strip("/").split("/")
    if parts and parts[0] == "content":  # the devserver serves the content folder under /content/
        parts = parts[1:]
    return (parts[-2] if len(parts) >= 2 else "?"), parts


class DownloadProgress(threading.Thread):
    """Prints each package download's progress while a run goes on: the bytes of the package the
    devserver has sent and the percentage, whenever they have moved."""

    POLL_SECONDS = 0.1

    def __init__(self, server):
        super().__init__(name="download-progress")
        self.control = server.connect()
        self.done = threading.Event()
        self.shown = {}
        self.failure = None

    def run(self):
        try:
            while not self.done.wait(self.POLL_SECONDS):
                self.poll()
        except (RoadFailure, OSError, ValueError) as failure:
            self.failure = failure

    def poll(self):
        for request in self.control.command(cmd="http_log")["requests"]:
            fetched = package_step(request)
            if fetched is None or "sent" not in request or self.shown.get(request["seq"]) == request["sent"]:
                continue
            sent, size = request["sent"], request["size"]
            self.shown[request["seq"]] = sent
            print("demo:   download content step %s: %d of %d bytes (%d%%)"
                  % (fetched[0], sent, size, sent * 100 // size if size else 100), flush=True)

    def finish(self):
        self.done.set()
        self.join()
        try:
            if self.failure is None:
                self.poll()  # the last bytes, also of a download quicker than one poll
        finally:
            self.control.close()
        if self.failure is not None:
            raise RoadFailure("watching the downloads failed: %s" % self.failure)


def run_client(client, data_dir, settings, work, tag, press, server, screenshot=None, linger=LINGER_SECONDS,
               extra=(), during=None, scroll=False):
    """Runs club-client to the lobby and `linger` seconds on; `during()` runs meanwhile (its result
    goes to the facts as "during"). Returns the client's report with the run's wall time."""
    report = os.path.join(work, tag + "-report.json")
    cmd = [client, "--data-dir", data_dir, "--config", settings, "--seconds", str(RUN_LIMIT_SECONDS), *extra,
           "--watch", "LauncherGame", "--watch", FIRST_PANEL_REQUEST, "--watch", "p_loginPanel",
           "--watch", "p_lobbyPanel", "--watch", RECONNECT_PANEL,
           "--quit-after", "p_lobbyPanel:%g" % linger, "--report", report,
           "--dump-scene", os.path.join(work, tag + "-scene.json")]
    cmd += ["--watch", GUIDE_MASK]
    if press:
        cmd += ["--press", "p_loginPanel/btnGuest"]
    if scroll:
        # The row to click is not in view before the drag, so its press waits for it; the drag
        # waits for the guide's tap and the table panel it opened to be gone.
        cmd += ["--scroll", "%s:%d" % (TABLE_LIST, SCROLL_ROWS * ROW_STEP),
                "--press", "%s:%g" % (GUIDE_PRESS, GUIDE_TAP_AFTER),
                "--shot", "%s:%g:%s" % (GUIDE_MASK, GUIDE_SHOT_AFTER, guide_shot_path(work)),
                "--press", CLOSE_PRESS, "--press", ROW_PRESS, "--press", CLOSE_PRESS, "--watch", TABLE_PANEL]
    if screenshot:
        cmd += ["--quit-screenshot", screenshot]
    started = time.monotonic()
    with open(os.path.join(work, tag + "-client.log"), "wb") as log:
        process = subprocess.Popen(cmd, stdout=log, stderr=subprocess.STDOUT)
        progress = DownloadProgress(server)
        progress.start()
        try:
            outcome = during() if during else None
            returncode = process.wait(timeout=RUN_LIMIT_SECONDS + 30)
        except BaseException:
            process.terminate()
            process.wait()
            raise
        finally:
            progress.finish()
    wall = time.monotonic() - started
    if returncode != 0:
        raise RoadFailure("%s: club-client exited with %d (see %s)" % (tag, returncode, log.name))
    with open(report, encoding="utf-8") as f:
        facts = json.load(f)
    if screenshot and not facts.get("screenshot"):
        raise RoadFailure("%s: no screenshot was written (see %s)" % (tag, log.name))
    facts["wall"] = wall
    facts["log"] = log.name
    facts["during"] = outcome
    return facts


def in_lobby(server, cuts, balance_change):
    """What the server does while the first run's lobby is up: the cuts, then the balance change
    pushed on the connection signed in at the time. Returns the cuts' record (cut_in_lobby)."""
    await_purchase_report(server)
    await_ad_claim(server)
    cut = cut_in_lobby(server, cuts)
    server.command(cmd="push", id=BALANCE_CHANGE_ID, conn=cut["conn"],
                   payload_b64=base64.b64encode(balance_change).decode())
    return cut


def guide_shot_path(work):
    return os.path.join(work, "guide.png")


def after_guide_shot(work, then, timeout=60):
    """Runs `then()` once the client has taken the guide's screen (or after `timeout` seconds):
    drawing the screen stops the client's frames for seconds, which a socket cut meanwhile would
    add to the reconnect time."""
    deadline = time.monotonic() + timeout
    while not os.path.exists(guide_shot_path(work)) and time.monotonic() < deadline:
        time.sleep(0.05)
    return then()


def answer_ad_claim(server):
    """The server's side of the rewarded advert: it answers the first claim with the balance the
    reward makes."""
    server.command(cmd="on", id=AD_CLAIM_ID, times=1, action="reply", reply_id=BALANCE_CHANGE_ID,
                   payload_b64=base64.b64encode(make_balance_change(COINS_AFTER_AD)).decode())


def await_message(server, message_id, what):
    """Waits for the first run's message `message_id` at the server; fails with `what` when it
    does not come."""
    try:
        server.command(cmd="wait_message", id=message_id, timeout_ms=60000)
    except RoadFailure as failure:
        raise RoadFailure("first run: %s (%s)" % (what, failure))


def await_purchase_report(server):
    """Waits for the first lobby's purchase report (which the server drops), so that the cut comes
    after it: a report that finds the socket down is kept and sent again only at the store's next
    use, in the second run, where the first run's checks would miss it."""
    await_message(server, PURCHASE_REPORT_ID, "the lobby's purchase never reached the server")


def await_ad_claim(server):
    """Waits for the first lobby's advert reward claim (answered by the rule of answer_ad_claim);
    from then on the server's logins carry the new balance."""
    await_message(server, AD_CLAIM_ID, "the lobby never claimed the rewarded advert's reward")
    server.command(cmd="set", login_response_b64=base64.b64encode(login_response(COINS_AFTER_AD)).decode())


def cut_in_lobby(server, cuts):
    """Once the client is signed in and its lobby is up, the devserver cuts the game socket; with
    more cuts, it closes each reconnection at its login request until the last. Returns, from the
    server's record, when the first cut came and when a reconnection was answered again, and the
    connection signed in then (without cuts, only that connection)."""
    try:
        login = server.command(cmd="wait_message", id=LOGIN_REQUEST_ID, timeout_ms=60000)["message"]
        # The client asks for the time as soon as it is signed in.
        server.command(cmd="wait_message", id=TIME_SYNC_REQUEST_ID, since=login["seq"], timeout_ms=30000)
    except RoadFailure as failure:
        raise RoadFailure("first run: the client never signed in, so there was no socket to cut (%s)" % failure)
    time.sleep(LOBBY_BEFORE_CUT_SECONDS)
    if cuts == 0:
        return {"conn": login["conn"]}
    if cuts > 1:
        server.command(cmd="on", id=LOGIN_REQUEST_ID, times=cuts - 1, action="close")
    cut = server.command(cmd="cut", how="close")
    deadline = time.monotonic() + 60
    while True:
        record = server.command(cmd="received", since=login["seq"])
        answered = [m for m in record["sent"] if m["id"] == LOGIN_RESPONSE_ID and m["conn"] not in cut["conns"]]
        if answered:
            break
        if time.monotonic() > deadline:
            raise RoadFailure("first run: the client did not reconnect within 60 s of the cut")
        time.sleep(0.05)
    first_cut = min(e["time"] for e in record["events"] if e["kind"] == "cut")
    return {"cut_at": first_cut, "back_at": answered[0]["time"], "conn": answered[0]["conn"]}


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


def shown_now(facts, name):
    return facts["watched"].get(name, {}).get("shown_now", False)


def check_run(tag, facts, pressed_expected, step, shot=None):
    """The run as the client reported it: the road's stages, the lobby on screen at the end with
    the player's name and what content step `step` says, and the coin sprite of that step."""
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
    if not shown_now(facts, "p_lobbyPanel"):
        raise RoadFailure("%s: the lobby was gone by the end of the run (see %s)" % (tag, facts["log"]))
    for covering in ("p_loginPanel", RECONNECT_PANEL):
        if shown_now(facts, covering):
            raise RoadFailure("%s: %s was still shown over the lobby at the end (see %s)" % (tag, covering, facts["log"]))
    if not any(PLAYER_NAME in t for t in texts):
        raise RoadFailure("%s: the lobby does not show the player's name: %r" % (tag, texts))
    if "content %d" % step not in texts:
        raise RoadFailure("%s: the scripts are not those of content step %d: %r" % (tag, step, texts))
    if FEATURED[step] not in texts:
        raise RoadFailure("%s: the lobby does not show content step %d's table %r: %r" % (tag, step, FEATURED[step], texts))
    if shot is not None and coin_colour(shot) != COIN_COLOUR[step]:
        raise RoadFailure("%s: the coin sprite is %s, not the %s one of content step %d (see %s)"
                          % (tag, coin_colour(shot), COIN_COLOUR[step], step, shot))


def coin_pixels(shot, box):
    """How many pixels of the box (left, top, right, bottom) are of the gold and of the platinum coin."""
    _width, _height, rows = read_png(shot)
    left, top, right, bottom = box
    gold = platinum = 0
    for row in rows[top:bottom]:
        for x in range(left, right):
            r, g, b = row[x * 4], row[x * 4 + 1], row[x * 4 + 2]
            if r > 180 and g > 130 and b < 110:
                gold += 1
            elif b > 150 and b > r + 25 and b > g:
                platinum += 1
    return gold, platinum


def coin_colour(shot):
    """Which coin sprite the lobby drew: "gold", "platinum", or what the pixels were."""
    gold, platinum = coin_pixels(shot, COIN_BOX)
    left, top, right, bottom = COIN_BOX
    area = (right - left) * (bottom - top)
    if gold > area // 4 and platinum < area // 50:
        return "gold"
    if platinum > area // 4 and gold < area // 50:
        return "platinum"
    return "unclear (%d gold and %d platinum pixels of %d)" % (gold, platinum, area)


def row_index(item):
    """The table a list row stands for: the list names each row object after its index."""
    return int(item["name"]) if item["name"].isdigit() else None


def check_table_list(facts):
    """The lobby's list, from the client's report of the scripted drag: only the rows in view were
    made, the same row objects came back for the tables further down, and every row shown before
    and after shows its own table's name and stake; a click on a row after the drag opened that
    row's table in the table panel, which its button closed. Returns (rows made, rows scrolled past)."""
    scrolled = facts.get("scrolled", {}).get(TABLE_LIST, {})
    if not scrolled.get("done"):
        raise RoadFailure("first run: the table list was never scrolled (see %s)" % facts["log"])
    firsts = []
    for when in ("before", "after"):
        items = scrolled[when]["items"]
        indices = [row_index(item) for item in items]
        if not items or None in indices:
            raise RoadFailure("first run: the table list shows no rows or rows without an index %s the scroll: %r"
                              % (when, items))
        for item, index in zip(items, indices):
            if item["texts"] != table_row_texts(index):
                raise RoadFailure("first run: row %d of the table list shows %r, not %r (%s the scroll)"
                                  % (index, item["texts"], table_row_texts(index), when))
        firsts.append(min(indices))
    panel = facts["watched"].get(TABLE_PANEL, {})
    for press in (ROW_PRESS, CLOSE_AGAIN):
        if not facts["pressed"].get(press, {}).get("pressed"):
            raise RoadFailure("first run: %s could not be pressed (see %s)" % (press, facts["log"]))
    wanted = [table_row_texts(CLICKED_TABLE)[0], "stake " + table_row_texts(CLICKED_TABLE)[1]]
    if panel.get("times") != TABLE_PANEL_OPENINGS or panel.get("shown_now") or panel.get("texts", [])[:2] != wanted:
        raise RoadFailure("first run: the table panel was not opened last for %r and closed again: %r"
                          % (wanted, panel))
    made_before, made_after = scrolled["before"]["objects"], scrolled["after"]["objects"]
    passed = firsts[1] - firsts[0]
    if passed < SCROLL_ROWS - 1 or passed > SCROLL_ROWS + 1:
        raise RoadFailure("first run: the list moved %d rows for a drag of %d" % (passed, SCROLL_ROWS))
    if made_after != made_before or made_after >= TABLE_COUNT // 10 or made_after > passed:
        raise RoadFailure("first run: the list made %d row objects before the scroll and %d after (for %d tables)"
                          % (made_before, made_after, TABLE_COUNT))
    return made_after, passed


def news_player_args():
    """What the scripted player does with the lobby's news in the first run."""
    args = ["--drag", "%s:%d,0" % (NEWS_VIEW, NEWS_DRAG_PIXELS), "--press-link", NEWS_LINE,
            "--press", NEWS_CLOSE, "--watch", NEWS_PANEL, "--watch", NEWS_LINE]
    for dot in range(len(NEWS_PAGES) + 1):
        args += ["--watch", NEWS_DOT % dot]
    return args


def log_lines(facts, marker):
    """The client log's lines holding `marker`, from the marker on."""
    with open(facts["log"], encoding="utf-8", errors="replace") as log:
        return [line.split(marker, 1)[1].strip() for line in log if marker in line]


def guide_shot_text(shot, lobby_shot):
    """The screen taken while the guide was up, against the lobby's at the end: the same row
    pixel in the hole, and the background far from it darkened. Returns how dark, as a text."""
    _w, _h, guide = read_png(shot)
    _w, _h, lobby = read_png(lobby_shot)

    def at(rows, point):
        x, y = point
        return tuple(rows[y][x * 4:x * 4 + 3])
    hole, row = at(guide, GUIDE_HOLE_POINT), at(lobby, GUIDE_HOLE_POINT)
    if any(abs(a - b) > 8 for a, b in zip(hole, row)):
        raise RoadFailure("first run: the guide's hole over table 1 shows %r, not the row's %r (see %s)"
                          % (hole, row, shot))
    dark, plain = at(guide, GUIDE_DARK_POINT), at(lobby, GUIDE_DARK_POINT)
    if sum(dark) * 2 > sum(plain):
        raise RoadFailure("first run: the guide did not darken the lobby away from the hole: %r against %r (see %s)"
                          % (dark, plain, shot))
    return "the lobby darkened to %d%% around a clear hole" % round(100.0 * sum(dark) / max(1, sum(plain)))


def check_guide(first, second, lobby_shot):
    """The newcomer guide: in the first run the mask came up over table 1 once, drawn dark around
    a clear hole, and went with the player's tap, which opened table 1 before anything else; the
    second run showed no guide. Returns (seconds up, what the screen showed, the guide's screen)."""
    mask = first["watched"].get(GUIDE_MASK, {})
    tap = first["pressed"].get(GUIDE_PRESS, {})
    if mask.get("times") != 1 or mask.get("shown_now"):
        raise RoadFailure("first run: the guide mask did not come up once and go again: %r (see %s)"
                          % (mask, first["log"]))
    if not tap.get("pressed"):
        raise RoadFailure("first run: the guide's button over table 1 could not be tapped (see %s)" % first["log"])
    spans = first["watched"].get(TABLE_PANEL, {}).get("spans", [])
    opened = spans[0][0] if spans else None
    if opened is None or opened < tap["seconds"] or opened > first["scrolled"][TABLE_LIST]["seconds"]:
        raise RoadFailure("first run: the guide's tap at %.2f s did not open table 1 before the drag (panel spans %r)"
                          % (tap["seconds"], spans))
    if log_lines(first, "lobby: the table guide is ") != ["shown over table 1", "done"]:
        raise RoadFailure("first run: the guide did not show over table 1 and end (see %s)" % first["log"])
    if second["watched"].get(GUIDE_MASK, {}).get("shown") or log_lines(second, "lobby: the table guide is "):
        raise RoadFailure("second run: the guide came up again (see %s)" % second["log"])
    shot = first.get("shots", {}).get(GUIDE_MASK, {})
    if not shot.get("written"):
        raise RoadFailure("first run: the screen was not taken while the guide was up: %r" % shot)
    return mask["spans"][0][1] - mask["spans"][0][0], guide_shot_text(shot["file"], lobby_shot), shot["file"]


def icon_kind_in(rows, left, top, size):
    """The kind whose icon colour fills most of the box, or None when none fills a third of it."""
    counts = dict.fromkeys(ICON_KINDS, 0)
    for row in rows[top:top + size]:
        for x in range(left, left + size):
            pixel = row[x * 4:x * 4 + 3]
            for kind, colour in ICON_COLOURS.items():
                if sum(abs(a - b) for a, b in zip(pixel, colour)) < 60:
                    counts[kind] += 1
    kind = max(counts, key=counts.get)
    return kind if counts[kind] * 3 > size * size else None


def check_row_icons(facts, shot):
    """Every row shown before and after the drag shows a cell of the icon atlas; rows of one kind
    share a cell and kinds differ, the same before and after (recycled rows moved to their new
    table's cell); and in the screenshot each row fully in view shows its table's kind's icon.
    Returns (kinds shown, rows checked in the screenshot)."""
    scrolled = facts["scrolled"][TABLE_LIST]
    cells = {}
    for when in ("before", "after"):
        for item in scrolled[when]["items"]:
            index = row_index(item)
            pictures = item.get("pictures", [])
            if len(pictures) != 1 or pictures[0]["texture"] != ICON_ATLAS:
                raise RoadFailure("first run: row %d shows %r, not one cell of the icon atlas (%s the scroll)"
                                  % (index, pictures, when))
            kind = ICON_KINDS[index % len(ICON_KINDS)]
            cell = tuple(pictures[0]["uv"])
            if cells.setdefault(kind, cell) != cell:
                raise RoadFailure("first run: row %d (%s) shows atlas cell %r, another %s row %r (%s the scroll)"
                                  % (index, kind, cell, kind, cells[kind], when))
    if len(set(cells.values())) != len(cells):
        raise RoadFailure("first run: two kinds of table show the same atlas cell: %r" % cells)
    _width, _height, rows = read_png(shot)
    content_y = scrolled["after"]["position"][1]
    checked = 0
    for item in scrolled["after"]["items"]:
        index = row_index(item)
        top = LIST_TOP + index * ROW_STEP - content_y
        if top < LIST_TOP or top + ROW_HEIGHT > LIST_BOTTOM:
            continue
        centre_y = int(round(top + ICON_FROM_ROW_TOP))
        shown = icon_kind_in(rows, ICON_X - 16, centre_y - 16, 32)
        kind = ICON_KINDS[index % len(ICON_KINDS)]
        if shown != kind:
            raise RoadFailure("first run: the screenshot shows %s at table %d's icon, not its %s icon (see %s)"
                              % (shown or "no icon", index + 1, kind, shot))
        checked += 1
    if checked < 4:
        raise RoadFailure("first run: only %d rows stood fully in view in the screenshot" % checked)
    return sorted(cells), checked


def check_stake_rolls(facts):
    """Every row shown before and after the drag rolled its table's stake up from 0 step by step.
    Returns how many rolls stood in the run."""
    rolls = {}
    for line in log_lines(facts, "lobby: table "):
        words = line.replace("'s", "").split()  # "N stake rolled to S in K steps"
        if len(words) == 8 and words[0].isdigit() and words[4].isdigit() and words[6].isdigit():
            rolls.setdefault(int(words[0]) - 1, []).append((int(words[4]), int(words[6])))
    for when in ("before", "after"):
        for item in facts["scrolled"][TABLE_LIST][when]["items"]:
            index = row_index(item)
            stake = int(table_row_texts(index)[1])
            if not any(to == stake and steps >= 2 for to, steps in rolls.get(index, [])):
                raise RoadFailure("first run: table %d's stake did not roll up to %d step by step (%s the scroll): %r"
                                  % (index + 1, stake, when, rolls.get(index)))
    return sum(len(r) for r in rolls.values())


def row_lines(icons, rolls, guide):
    """What the lobby's rows and its guide showed."""
    kinds, checked = icons
    guide_seconds, guide_shown, _shot = guide
    return ["table rows: icons of %d kinds (%s) from the run-time icon atlas, each row's before and after "
            "the drag its table's own, %d rows checked in the screenshot; %d stakes rolled up from 0 step by step"
            % (len(kinds), ", ".join(kinds), checked, rolls),
            "guide: the first run's mask over table 1 (%s in its screen; up %.2f s, the drawing of that screen "
            "included), gone with the player's tap that opened the table; none in the second run"
            % (guide_shown, guide_seconds)]
def check_news(facts, shot, second_shot):
    """The lobby's news, from the first run's report, its log and the screenshots: a dot per news
    page, the drag turned the view to the second page, whose dot alone is lit; the line typed out
    over frames to its whole text with the coin picture in it (the second content step's coin in the
    second run); its link, clicked once typed, reached the scripts, which opened the news panel,
    closed again by its button. Returns what the summary tells."""
    log = facts["log"]
    dragged = facts.get("dragged", {}).get(NEWS_VIEW, {})
    centred = dragged.get("centred") or {}
    if not dragged.get("done") or dragged.get("took") != NEWS_VIEW or centred.get("texts") != NEWS_PAGES[1:2]:
        raise RoadFailure("first run: the drag did not turn the news to its second page: %r (see %s)" % (dragged, log))
    pages = log_lines(facts, "lobby: news page ")
    if pages != ["2 of %d" % len(NEWS_PAGES)]:
        raise RoadFailure("first run: the scripts heard of news pages %r, not page 2 once (see %s)" % (pages, log))
    dots = [facts["watched"].get(NEWS_DOT % i, {}) for i in range(len(NEWS_PAGES) + 1)]
    lit = [i for i, dot in enumerate(dots) if dot.get("shown_now")]
    if lit != [1] or not dots[0].get("shown") or dots[len(NEWS_PAGES)].get("shown") or any(
            dot.get("shown") and dot.get("times") != 1 for dot in dots[:2]):
        raise RoadFailure("first run: the news dots are not one per page with the second alone lit: %r" % dots)
    line = facts["watched"].get(NEWS_LINE, {})
    if line.get("texts") != [NEWS_LINE_TEXT]:
        raise RoadFailure("first run: the news line shows %r, not its whole text" % (line.get("texts"),))
    typed = log_lines(facts, "lobby: news line typed in ")
    visible = len(re.sub(r"<[^>]*>", "", NEWS_LINE_TEXT))
    if len(typed) != 1 or not typed[0].split()[0].isdigit() or int(typed[0].split()[0]) < visible:
        raise RoadFailure("first run: the news line was not typed out one character a frame (%r; see %s)" % (typed, log))
    for tag, picture, step in (("first run", shot, CONTENT_STEPS[0]), ("second run", second_shot, CONTENT_STEPS[1])):
        pixels = dict(zip(("gold", "platinum"), coin_pixels(picture, NEWS_LINE_BOX)))
        other = "platinum" if COIN_COLOUR[step] == "gold" else "gold"
        if pixels[COIN_COLOUR[step]] < 200 or pixels[other] > 50:
            raise RoadFailure("%s: the news line does not show content step %d's %s coin picture (%r; see %s)"
                              % (tag, step, COIN_COLOUR[step], pixels, picture))
    link = facts.get("links_pressed", {}).get(NEWS_LINE, {})
    if not link.get("pressed") or link.get("href") != NEWS_LINK:
        raise RoadFailure("first run: the news line's link was not clicked: %r (see %s)" % (link, log))
    heard = log_lines(facts, "点击了 ") + log_lines(facts, "lobby: news link clicked")
    if heard != [NEWS_LINK, ""]:
        raise RoadFailure("first run: the link click did not reach the click logger and the scripts once each: %r" % heard)
    panel = facts["watched"].get(NEWS_PANEL, {})
    if not facts["pressed"].get(NEWS_CLOSE, {}).get("pressed") or panel.get("times") != 1 or panel.get("shown_now") \
            or panel.get("texts", [])[:1] != [NEWS_PANEL_TITLE]:
        raise RoadFailure("first run: the news panel was not opened once by the link and closed again: %r" % panel)
    return {"pages": len(NEWS_PAGES), "typed_frames": int(typed[0].split()[0]), "visible": visible,
            "link_at": link["seconds"], "panel": panel["spans"][0]}


def news_text(news):
    opened, closed = news["panel"]
    return ("news: %d pages with a dot each; the drag turned to page 2 and lit its dot; the line typed %d "
            "characters in %d frames with its coin picture (the second step's in the second run); its link (clicked at %.2f s) opened the news panel, "
            "closed after %.2f s by its button" % (news["pages"], news["visible"], news["typed_frames"],
                                                   news["link_at"], closed - opened))


def purchase_reports(record):
    """The purchase reports the server got: (connection, receipt, success, payload) each."""
    reports = []
    for m in record["messages"]:
        if m["id"] == PURCHASE_REPORT_ID:
            report = envelope.PBPurchaseReportRequest()
            try:
                report.ParseFromString(base64.b64decode(m.get("raw_b64") or ""))
            except message.DecodeError as error:
                raise RoadFailure("a purchase report the server got does not decode: %s" % error)
            reports.append((m["conn"], report.receipt, report.success, report.payload))
    return reports


def check_purchase_kept(facts, record):
    """The first run's purchase: the store sold the coins and the scripts told the analytics and the
    BI (messaging) stand-ins; its report reached the server, which left it unanswered, so the
    client still keeps it. Returns the receipt."""
    stand_ins = facts.get("stand_ins", {})
    calls = [c["call"] for c in stand_ins.get("store", [])]
    if "InitiatePurchase" not in calls or "ProcessPurchase" not in calls:
        raise RoadFailure("first run: the store stand-in sold nothing (its calls: %r; see %s)" % (calls, facts["log"]))
    for kind in ("analytics", "messaging"):
        events = [e for e in stand_ins.get(kind, []) if e["event"] == PURCHASE_EVENT]
        if len(events) != 1 or events[0].get("properties", events[0].get("parameters", {})).get("product_id") != PRODUCT_ID:
            raise RoadFailure("first run: the %s stand-in got %r, not one %s of %s" % (kind, events, PURCHASE_EVENT, PRODUCT_ID))
    pending = stand_ins.get("pending_purchase_reports")
    reports = purchase_reports(record)
    if not isinstance(pending, list) or len(pending) != 1 or not pending[0] or pending[0] == PRODUCT_ID:
        raise RoadFailure("first run: the client keeps %r, not the one unanswered purchase report" % (pending,))
    if [(r[1], r[2]) for r in reports] != [(pending[0], True)]:
        raise RoadFailure("first run: the server got %d purchase reports, not the one kept by the client" % len(reports))
    if counts_of(record["sent"]).get(PURCHASE_ANSWER_ID):
        raise RoadFailure("first run: the server answered the purchase report it was told to leave unanswered")
    return pending[0]


def check_purchase_acknowledged(facts, record, receipt):
    """The second run sent the kept report again, the server answered it, and the client let it go;
    no second purchase was made."""
    stand_ins = facts.get("stand_ins", {})
    calls = [c["call"] for c in stand_ins.get("store", [])]
    if "InitiatePurchase" in calls:
        raise RoadFailure("second run: the coin shop bought again (store calls %r)" % calls)
    reports = purchase_reports(record)
    if [r[1] for r in reports] != [receipt]:
        raise RoadFailure("second run: the server got %d purchase reports, not the kept one once" % len(reports))
    if not any(m["id"] == PURCHASE_ANSWER_ID and m["conn"] == reports[0][0] for m in record["sent"]):
        raise RoadFailure("second run: the server never answered the purchase report")
    if stand_ins.get("pending_purchase_reports") != []:
        raise RoadFailure("second run: the client still keeps purchase reports after the answer: %r"
                          % (stand_ins.get("pending_purchase_reports"),))
    return len(receipt)


def check_coin_roll(facts, record):
    """The balance change the server pushed rolled the lobby's coin label, step by step, from the
    balance the advert's reward made to the new one, which the label shows at the end."""
    if not any(m["id"] == BALANCE_CHANGE_ID for m in record["sent"]):
        raise RoadFailure("first run: the server never sent the balance change")
    steps = coin_rolls(facts, COINS_AFTER_AD, COINS_AFTER_CHANGE)
    if len(steps) != 1 or not steps[0].isdigit() or int(steps[0]) < 2:
        raise RoadFailure("first run: the coin label did not roll to the new balance step by step (%r; see %s)"
                          % (steps, facts["log"]))
    shown = "{:,}".format(COINS_AFTER_CHANGE)
    if shown not in lobby_texts(facts):
        raise RoadFailure("first run: the lobby does not show the new balance %s: %r" % (shown, lobby_texts(facts)))
    return int(steps[0])


def coin_rolls(facts, start, end):
    """The steps of each roll of the lobby's coin label from `start` to `end`, from the client's log."""
    rolled = "lobby: coins rolled from %d to %d in " % (start, end)
    return [rest.split()[0] for rest in log_lines(facts, rolled)]


def check_rewarded_advert(first, record1, second, record2):
    """The first lobby's rewarded advert: the advert stand-in showed one advert, watched to the end
    with its reward; its paid impression reached the analytics stand-in; the scripts claimed the
    reward once, the server answered the claim on its connection with the new balance and the
    lobby's coin label rolled to it. The second run shows none and claims nothing. Returns the
    steps of the reward's roll."""
    showings = first.get("stand_ins", {}).get("adverts")
    if not isinstance(showings, list) or len(showings) != 1:
        raise RoadFailure("first run: the advert stand-in showed %r, not one advert (see %s)" % (showings, first["log"]))
    showing = showings[0]
    if showing.get("steps") != AD_SHOWING_STEPS or not showing.get("reward") or not showing.get("unit_id"):
        raise RoadFailure("first run: the advert was not watched to the end with its reward: %r" % showing)
    revenue = [e for e in first["stand_ins"].get("analytics", []) if e["event"] == AD_REVENUE_EVENT]
    if len(revenue) != 1 or revenue[0].get("properties", {}).get("ad_unit_id") != showing["unit_id"]:
        raise RoadFailure("first run: the analytics stand-in got %r, not one %s of the advert shown"
                          % (revenue, AD_REVENUE_EVENT))
    claims = [m for m in record1["messages"] if m["id"] == AD_CLAIM_ID]
    if len(claims) != 1:
        raise RoadFailure("first run: the server got %d advert reward claims, not one" % len(claims))
    if not any(m["id"] == BALANCE_CHANGE_ID and m["conn"] == claims[0]["conn"] and m["time"] >= claims[0]["time"]
               for m in record1["sent"]):
        raise RoadFailure("first run: the server never answered the advert reward claim")
    steps = coin_rolls(first, COINS_AT_LOGIN, COINS_AFTER_AD)
    if len(steps) != 1 or not steps[0].isdigit() or int(steps[0]) < 2:
        raise RoadFailure("first run: the reward did not roll the coin label from %d to %d (%r; see %s)"
                          % (COINS_AT_LOGIN, COINS_AFTER_AD, steps, first["log"]))
    again = second.get("stand_ins", {}).get("adverts")
    if again != [] or any(m["id"] == AD_CLAIM_ID for m in record2["messages"]):
        raise RoadFailure("second run: the lobby showed the rewarded advert again (%r)" % (again,))
    return showing, int(steps[0])


def rewarded_advert_line(showing, steps):
    reward = showing["reward"]
    return ("rewarded advert: shown on the first lobby only, watched to the end on the advert stand-in (%s), "
            "which rewarded %g %s and reported a paid impression to analytics; the scripts claimed the reward, "
            "the server answered with the new balance and the coin label rolled from {:,} to {:,} in %d steps"
            .format(COINS_AT_LOGIN, COINS_AFTER_AD) % (", ".join(showing["steps"]), reward["amount"],
                                                       reward["type"], steps))


def deep_link_settings(work, settings):
    """The second run's settings: those of the road with the app link it is opened with."""
    with open(settings, encoding="utf-8") as f:
        linked = json.load(f)
    linked.update({"LaunchURL": APP_LINK, "AppLinkHost": APP_LINK_HOST})
    path = os.path.join(work, "client-settings-app-link.json")
    write_atomic(path, json.dumps(linked, indent=1).encode())
    return path


def check_deep_link(facts, first):
    """The second run was opened by the app link: the host kept its value, the lobby opened the
    linked table in the table panel once, and the panel's button closed it. The first run, opened
    without a link, kept none."""
    kept = first.get("stand_ins", {}).get("app_link", {})
    if kept.get("launch_url") or kept.get("kept"):
        raise RoadFailure("first run: opened without an app link, the client kept %r" % kept)
    link = facts.get("stand_ins", {}).get("app_link", {})
    value = "table/%d" % LINKED_TABLE
    if link.get("launch_url") != APP_LINK or link.get("kept") != value:
        raise RoadFailure("second run: the app link %s did not leave %r with the host: %r" % (APP_LINK, value, link))
    panel = facts["watched"].get(TABLE_PANEL, {})
    wanted = table_row_texts(LINKED_TABLE - 1)
    wanted = [wanted[0], "stake " + wanted[1]]
    if not facts["pressed"].get(CLOSE_PRESS, {}).get("pressed"):
        raise RoadFailure("second run: %s could not be pressed (see %s)" % (CLOSE_PRESS, facts["log"]))
    if panel.get("times") != 1 or panel.get("shown_now") or panel.get("texts", [])[:2] != wanted:
        raise RoadFailure("second run: the app link did not open the table panel once for %r, closed again: %r"
                          % (wanted, panel))
    return "deep link: the second run was opened by %s; the host kept %r, the lobby opened %s in %s, and " \
           "its button closed it" % (APP_LINK, value, wanted[0], TABLE_PANEL)


def check_reconnect(facts, cut):
    """The client's side of the cuts: the lobby stayed on screen throughout and the login panel
    never came back over it (the reconnect panel, when it showed at all, is gone by the end)."""
    lobby = facts["watched"].get("p_lobbyPanel", {})
    if lobby.get("times") != 1:
        raise RoadFailure("first run: the lobby left the screen during the reconnect (shown %r times; see %s)"
                          % (lobby.get("times"), facts["log"]))
    login = facts["watched"].get("p_loginPanel", {})
    if login.get("times") != 1:
        raise RoadFailure("first run: the login panel came back over the lobby during the reconnect (spans %r; see %s)"
                          % (login.get("spans"), facts["log"]))
    if cut is None:
        raise RoadFailure("first run: the devserver never cut the game socket")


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


def decode_login(message):
    """A login request's fields, decoded by protoc from the sample's .proto."""
    text = run(["protoc", "-I", os.path.join(CONTENT, "proto"), "--decode=sample.LoginRequest",
                "sample_login.proto"], input=base64.b64decode(message.get("raw_b64") or "")).decode()
    fields = {}
    for line in text.splitlines():
        name, _, value = line.partition(": ")
        fields[name.strip()] = value.strip().strip('"')
    return fields


def server_record(server, content, cipher):
    """What the devserver saw of one run, read and cleared: the messages both ways, the events of
    its game connections, the login requests decoded, the content packages fetched."""
    record = server.command(cmd="received", clear=True)
    plain = [m["id"] for m in record["messages"] if bool(m.get("enciphered")) != cipher]
    if plain:
        raise RoadFailure("messages %r reached the server %s" % (plain, "in clear" if cipher else "enciphered"))
    record["logins"] = [decode_login(m) for m in record["messages"] if m["id"] == LOGIN_REQUEST_ID]
    record["fetched"] = fetched_steps(server, content)
    return record


def counts_of(messages):
    counts = {}
    for m in messages:
        counts[m["id"]] = counts.get(m["id"], 0) + 1
    return counts


def check_server_run(tag, record, step, fetched, cuts=0):
    """The run as the server saw it: one connection and one login per cut more than none, every
    login a guest's with the content step installed, the reconnections flagged, the last one
    answered, and the packages of `fetched` (the content steps this run should download)."""
    logins = record["logins"]
    if len(logins) != 1 + cuts:
        raise RoadFailure("%s: the server got %d login requests, not %d" % (tag, len(logins), 1 + cuts))
    for index, request in enumerate(logins):
        # The key itself is a sign-in secret: checked for presence only, never printed.
        problems = []
        if request.get("login_type") != str(GUEST_LOGIN_TYPE):
            problems.append("login type %r" % request.get("login_type"))
        if not request.get("key"):
            problems.append("no key")
        if request.get("language") != "English":
            problems.append("language %r" % request.get("language"))
        if request.get("res_version") != str(step):
            problems.append("content version %r, not %d" % (request.get("res_version"), step))
        if (request.get("is_reconnect") == "true") != (index > 0):
            problems.append("reconnect flag %r" % request.get("is_reconnect"))
        if problems:
            raise RoadFailure("%s: login request %d of %d is wrong: %s" % (tag, index + 1, len(logins), ", ".join(problems)))
    events = counts_of([{"id": e["kind"]} for e in record["events"]])
    if events.get("cut", 0) != cuts or events.get("connected", 0) != 1 + cuts:
        raise RoadFailure("%s: the server cut %d and accepted %d connections, not %d and %d"
                          % (tag, events.get("cut", 0), events.get("connected", 0), cuts, 1 + cuts))
    last = max(m["conn"] for m in record["messages"] if m["id"] == LOGIN_REQUEST_ID)
    if not any(m["id"] == LOGIN_RESPONSE_ID and m["conn"] == last for m in record["sent"]):
        raise RoadFailure("%s: the last connection's login was never answered" % tag)
    if sorted(record["fetched"]) != sorted(str(s) for s in fetched):
        raise RoadFailure("%s: the update fetched %s, not %s" % (tag, update_text(record["fetched"]),
                                                                  update_text({str(s): None for s in fetched})))


def seconds(facts, name):
    entry = facts["watched"].get(name, {})
    return entry.get("seconds") if entry.get("shown") else None


def named_counts(counts, names):
    parts = ["%d %s" % (counts[i], names[i]) for i in names if counts.get(i)]
    parts += ["%d of message %d" % (n, i) for i, n in sorted(counts.items()) if i not in names]
    return ", ".join(parts) if parts else "none"


def messages_text(record):
    """Every message exchanged, each kind named: "5 to the server (1 login, ...), 4 from it (...)"."""
    return "messages exchanged: %d to the server (%s), %d from it (%s)" % (
        len(record["messages"]), named_counts(counts_of(record["messages"]), MESSAGE_NAMES),
        len(record["sent"]), named_counts(counts_of(record["sent"]), SERVER_MESSAGE_NAMES))


def reconnect_text(facts, cut, cuts):
    """How the client came back: the server's time from the first cut to the answered login, and
    how long the reconnect panel was up on the client's screen."""
    panel = facts["watched"].get(RECONNECT_PANEL, {})
    spans = [(a, b) for a, b in panel.get("spans", []) if b is not None]
    shown = ("the reconnect panel up %d time%s for %.2f s" % (len(spans), "" if len(spans) == 1 else "s",
                                                            sum(b - a for a, b in spans))
             if spans else "the reconnect panel never drawn")
    return "reconnect: %d cut%s by the server; signed in again %.2f s after the first (server's record); %s" % (
        cuts, "" if cuts == 1 else "s", cut["back_at"] - cut["cut_at"], shown)


def fetched_steps(server, content):
    """The content steps whose packages this run fetched, each with its size (None: unknown)."""
    fetched = {}
    for request in server.command(cmd="http_log", clear=True)["requests"]:
        package = package_step(request)
        if package is not None:
            local = os.path.join(content, "server", *package[1])
            fetched[package[0]] = os.path.getsize(local) if os.path.isfile(local) else None
    return fetched


def update_text(fetched):
    """What the content update fetched in this run: each package's step and size, or up to date."""
    if not fetched:
        return "update: content up to date, nothing fetched"
    return "update: fetched " + ", ".join(
        "content step %s (%s)" % (step, "%d bytes" % size if size is not None else "size unknown")
        for step, size in sorted(fetched.items()))


def summary_line(tag, facts, record):
    update = seconds(facts, "LauncherGame")
    scripts = seconds(facts, FIRST_PANEL_REQUEST)
    lobby = seconds(facts, "p_lobbyPanel")
    pressed = facts["pressed"].get("p_loginPanel/btnGuest", {})
    sign_in_from = pressed.get("seconds") if pressed.get("pressed") else scripts
    how = "from the guest button" if pressed.get("pressed") else "automatic"
    return ("%s: update %.2f s, start-up %.2f s, sign-in %.2f s (%s; lobby at %.2f s); %d frames" % (
                tag, update, scripts - update, lobby - sign_in_from, how, lobby, facts["frames"]))


def lobby_lines(first, second, cut, cuts, table_list, receipt_length, coin_steps):
    """What the road did in the lobby, from both sides."""
    made, passed = table_list
    shown = [row_index(item) for item in first["scrolled"][TABLE_LIST]["after"]["items"]]
    lines = ["lobby shows %r" % [t for t in lobby_texts(second)
                                 if t and not t.startswith("Table ") and not t.isdigit() and t != GUIDE_TEXT]]
    lines.append("table list: %d tables, %d row objects made; the drag passed %d rows, and the rows then shown "
                 "(tables %d to %d) showed their own names and stakes; a click on table %d's row opened its "
                 "panel, closed again by its button" % (TABLE_COUNT, made, passed, min(shown) + 1, max(shown) + 1,
                                                        CLICKED_TABLE + 1))
    lines.append("content step %d changed the lobby: %r -> %r, the coin sprite %s -> %s"
                 % (CONTENT_STEPS[1], FEATURED[CONTENT_STEPS[0]], FEATURED[CONTENT_STEPS[1]],
                    COIN_COLOUR[CONTENT_STEPS[0]], COIN_COLOUR[CONTENT_STEPS[1]]))
    lines.append("purchase acknowledged: %s bought in the first run, its report (a receipt of %d chars) left "
                 "unanswered by the server and kept by the client, sent again by the second run and answered; "
                 "the analytics and BI stand-ins each got one %r event" % (PRODUCT_ID, receipt_length, PURCHASE_EVENT))
    lines.append("coin balance: the server's balance change rolled the lobby's label from {:,} to {:,} in {} steps"
                 .format(COINS_AFTER_AD, COINS_AFTER_CHANGE, coin_steps))
    if cuts:
        lines.append(reconnect_text(first, cut, cuts))
    return lines


def guide_screenshot(screenshot):
    """Where the guide's screen goes beside the lobby screenshot: lobby.png -> lobby-guide.png."""
    base, ext = os.path.splitext(screenshot)
    return base + "-guide" + (ext or ".png")


def no_update_run(client, server, content, data_dir, settings, work):
    with open(settings, encoding="utf-8") as f:
        direct = json.load(f)
    direct["SocketPort"] = server.ports["socket"]
    direct_settings = os.path.join(work, "client-settings-no-update.json")
    write_atomic(direct_settings, json.dumps(direct, indent=1).encode())
    server.command(cmd="received", clear=True)
    with Stage("third run: --no-update, the installed content"):
        third = run_client(client, data_dir, direct_settings, work, "no-update run", press=False, server=server,
                           linger=0, extra=("--no-update",))
    check_run("no-update run", third, pressed_expected=False, step=CONTENT_STEPS[-1])
    record = server_record(server, content, False)
    check_server_run("no-update run", record, CONTENT_STEPS[-1], fetched=())
    return third, record


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, help="the build folder with app/club-client and tools/")
    parser.add_argument("--work", help="keep the runs' files here (default: a temporary folder, removed)")
    parser.add_argument("--screenshot", help="copy the lobby screenshot here")
    parser.add_argument("--expect-image", help="the stored lobby image to compare the screenshot with")
    parser.add_argument("--tolerance", type=fraction, default=0.01,
                        help="the fraction of pixels that may differ from --expect-image (default 0.01)")
    parser.add_argument("--cipher", action="store_true", help="run with the packet cipher on")
    parser.add_argument("--cuts", type=bounded(int, 0, 5, "a whole number from 0 to 5"), default=1,
                        help="how often the devserver cuts the first run's game socket (default 1)")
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
        if os.path.exists(guide_shot_path(work)):
            os.remove(guide_shot_path(work))
        shot = os.path.join(work, "lobby.png")
        first_step, last_step = CONTENT_STEPS[0], CONTENT_STEPS[-1]

        server.command(cmd="http_log", clear=True)
        # The first purchase report goes unanswered, so that the client must keep it for later.
        server.command(cmd="on", id=PURCHASE_REPORT_ID, times=1, action="drop")
        answer_ad_claim(server)
        cut_stage = {0: "", 1: ", a cut and a reconnect"}.get(args.cuts, ", %d cuts and reconnects" % args.cuts)
        with Stage("first run: update to content step %d, start-up, guest sign-in, lobby%s" % (first_step, cut_stage)):
            first = run_client(client, data_dir, settings, work, "first run", press=True, server=server,
                               screenshot=shot, linger=LINGER_SECONDS + LINGER_PER_CUT_SECONDS * args.cuts,
                               during=lambda: after_guide_shot(work, lambda: in_lobby(server, args.cuts,
                                                                                       make_balance_change())),
                               scroll=True, extra=news_player_args())
        check_run("first run", first, pressed_expected=True, step=first_step, shot=shot)
        table_list = check_table_list(first)
        icons = check_row_icons(first, shot)
        rolls = check_stake_rolls(first)
        if args.cuts:
            check_reconnect(first, first["during"])
        login_type = stored_login_type(data_dir)
        if login_type != GUEST_LOGIN_TYPE:
            raise RoadFailure("first run: the stored login type is %r, not %d (guest)" % (login_type, GUEST_LOGIN_TYPE))
        record1 = server_record(server, content, args.cipher)
        check_server_run("first run", record1, first_step, fetched=(first_step,), cuts=args.cuts)
        if counts_of(record1["messages"]).get(PING_ID, 0) < 1:
            raise RoadFailure("first run: no heartbeat reached the server while in the lobby")
        receipt = check_purchase_kept(first, record1)
        coin_steps = check_coin_roll(first, record1)

        # The server releases the next content step: the second run's start-up fetches it.
        server.offer(content)
        shot2 = os.path.join(work, "lobby-second-run.png")
        with Stage("second run: update to content step %d, automatic sign-in, opened by an app link" % last_step):
            second = run_client(client, data_dir, deep_link_settings(work, settings), work, "second run", press=False,
                                server=server, screenshot=shot2, extra=("--press", CLOSE_PRESS, "--watch", TABLE_PANEL))
        check_run("second run", second, pressed_expected=False, step=last_step, shot=shot2)
        record2 = server_record(server, content, args.cipher)
        check_server_run("second run", record2, last_step, fetched=CONTENT_STEPS[1:])
        receipt_length = check_purchase_acknowledged(second, record2, receipt)
        guide = check_guide(first, second, shot)
        advert = check_rewarded_advert(first, record1, second, record2)
        deep_link = check_deep_link(second, first)
        news = check_news(first, shot, shot2)

        # Without the update the scripts start from the installed content, the game server named
        # by the settings. No service configuration is read then, so the packet cipher stays off:
        # the cipher road has no such run.
        third = None
        if not args.cipher:
            third, record3 = no_update_run(client, server, content, data_dir, settings, work)

        fraction = None
        if args.expect_image:
            fraction = compare_images(shot, args.expect_image, args.tolerance)
        if args.screenshot:
            shutil.copyfile(shot, args.screenshot)
            shutil.copyfile(guide[2], guide_screenshot(args.screenshot))

        for tag, facts, record in (("first run ", first, record1), ("second run", second, record2),
                                   ("no-update ", third, record3 if third else None)):
            if facts is None:
                continue
            print(summary_line(tag, facts, record))
            print("            " + update_text(record["fetched"]))
            print("            " + messages_text(record))
        if args.cipher:
            print("packet cipher on: every message reached the server enciphered")
        print("stored login type %d (guest)" % login_type)
        for line in lobby_lines(first, second, first["during"], args.cuts, table_list, receipt_length, coin_steps):
            print(line)
        for line in row_lines(icons, rolls, guide):
            print(line)
        print(rewarded_advert_line(*advert))
        print(deep_link)
        print(news_text(news))
        if fraction is not None:
            print("screenshot within tolerance of %s (%.2f%% of pixels off)" % (os.path.basename(args.expect_image),
                                                                               fraction * 100))
        if args.bench > 0:
            times = []
            for i in range(args.bench):
                with Stage("bench run %d of %d" % (i + 1, args.bench)):
                    facts = run_client(client, data_dir, settings, work, "bench-%d" % i, press=False, server=server,
                                       linger=0)
                check_run("bench run %d" % i, facts, pressed_expected=False, step=last_step)
                times.append(seconds(facts, "p_lobbyPanel"))
            times.sort()
            print("process start to lobby shown, content installed, %d runs: median %.3f s, min %.3f s, max %.3f s"
                  % (len(times), times[len(times) // 2], times[0], times[-1]))
        if args.screenshot:
            print("screenshot: %s" % args.screenshot)
            print("guide screenshot: %s" % guide_screenshot(args.screenshot))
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
