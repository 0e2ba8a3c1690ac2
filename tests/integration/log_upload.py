#!/usr/bin/python3
"""The log upload of club-client on the main road: with the log server setting pointed at the
devserver and the network output switched on in the stored log settings, the run's log records
reach the devserver as web-form posts of JSON "trace" records; with a log server that accepts
connections and never answers, the run still quits as soon as one whose server answers.

    log_upload.py --build BUILD_DIR [--work DIR]
"""
import argparse
import base64
import json
import os
import socket
import sys
import tempfile
import threading
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import main_road  # noqa: E402  (the demo's content, devserver, settings and run helpers)

LOG_PATH = "/log/upload"
# The start-up's log manager reads its masks from these stored preferences (its app id is
# "club-client"): every level, the network output, no capture.
STORED_LOG_SETTINGS = {"club-client.LogManager.Level": "-1", "club-client.LogManager.Output": "4",
                       "club-client.LogManager.Capture": "False"}
LINGER = 2.0
# How much later than the answered run the silent-server run may end (its client gives a post
# 1 s before it hands the worker over at quit).
QUIT_SLACK_SECONDS = 10.0


class SilentServer(threading.Thread):
    """Accepts connections and reads them, but never answers."""

    def __init__(self):
        super().__init__(daemon=True)
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(16)
        self.port = self.sock.getsockname()[1]
        self.held = []
        self.accepted = 0

    def run(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            self.accepted += 1
            self.held.append(conn)

    def close(self):
        self.sock.close()
        for conn in self.held:
            conn.close()


def prepare_data_dir(work, tag):
    data_dir = os.path.join(work, tag + "-data")
    os.makedirs(data_dir)
    prefs = {"format": 1, "values": {key: {"s": value} for key, value in STORED_LOG_SETTINGS.items()}}
    main_road.write_atomic(os.path.join(data_dir, "PlayerPrefs.json"), json.dumps(prefs).encode())
    return data_dir


def settings_with_log_server(work, base_settings, tag, url):
    with open(base_settings, encoding="utf-8") as f:
        settings = json.load(f)
    settings["LogServerUrl"] = url
    settings["LogServerAppId"] = "main-road"
    # The runs install a few megabytes; a build machine's nearly full disk must not stop them first.
    settings["FreeDiskMegabytes"] = 100000
    path = os.path.join(work, tag + "-settings.json")
    main_road.write_atomic(path, json.dumps(settings).encode())
    return path


def uploaded_records(server):
    """The JSON records of the posts to the log path, each checked for the upload's form."""
    records = []
    for request in server.command(cmd="http_log")["requests"]:
        if request["path"] != LOG_PATH:
            continue
        if request["method"] != "POST":
            raise main_road.RoadFailure("a %s reached the log path" % request["method"])
        headers = {k.lower(): v for k, v in request["headers"]}
        if headers.get("content-type", "").split(";")[0] != "application/x-www-form-urlencoded":
            raise main_road.RoadFailure("a log post of type %r" % headers.get("content-type"))
        body = base64.b64decode(request["body_b64"]).decode("utf-8")
        if not body.startswith("data="):
            raise main_road.RoadFailure("a log post without its data field: %r" % body[:60])
        records.append(json.loads(urllib.parse.unquote_plus(body[len("data="):])))
    return records


def check_records(records):
    if not records:
        raise main_road.RoadFailure("no log record reached the devserver")
    texts = json.dumps(records)
    for expected in ('"trace"', '"main-road"', "PLOG_LEVEL_", "[Flog]"):
        if expected not in texts:
            raise main_road.RoadFailure("the log records hold no %s: %s" % (expected, texts[:300]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", help="keep the runs' files in this folder")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    client = os.path.join(build, "app", "club-client")
    with tempfile.TemporaryDirectory(prefix="club-log-upload-") as temporary:
        work = os.path.abspath(args.work) if args.work else temporary
        os.makedirs(work, exist_ok=True)
        content = main_road.make_content(build, work)
        server = main_road.Devserver(work, content, main_road.make_login_response(work))
        silent = SilentServer()
        silent.start()
        try:
            base = main_road.client_settings(work, content, server)
            server.command(cmd="json_on", path=LOG_PATH, reply={"code": 200})
            answered_url = "http://127.0.0.1:%d%s" % (server.ports["http"], LOG_PATH)
            answered = main_road.run_client(client, prepare_data_dir(work, "answered"),
                                            settings_with_log_server(work, base, "answered", answered_url),
                                            work, "answered", True, server, linger=LINGER)
            records = uploaded_records(server)
            check_records(records)

            silent_url = "http://127.0.0.1:%d%s" % (silent.port, LOG_PATH)
            unanswered = main_road.run_client(client, prepare_data_dir(work, "silent"),
                                              settings_with_log_server(work, base, "silent", silent_url),
                                              work, "silent", True, server, linger=LINGER)
            if silent.accepted == 0:
                raise main_road.RoadFailure("the client never reached the silent log server")
            if unanswered["wall"] > answered["wall"] + QUIT_SLACK_SECONDS:
                raise main_road.RoadFailure("the run with a silent log server took %.1f s, the answered one %.1f s"
                                            % (unanswered["wall"], answered["wall"]))
            print("log records uploaded: %d; runs: %.1f s answered, %.1f s with a silent log server (%d connections)"
                  % (len(records), answered["wall"], unanswered["wall"], silent.accepted))
            return 0
        except main_road.RoadFailure as failure:
            print("FAIL: %s" % failure)
            return 1
        finally:
            silent.close()
            server.close()


if __name__ == "__main__":
    sys.exit(main())
