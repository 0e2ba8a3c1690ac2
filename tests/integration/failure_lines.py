#!/usr/bin/python3
"""Service and socket failures of club-client against the devserver: each run breaks one thing
(no server, a wrong CA file, TLS refused, HTTP 500, a slow or garbage reply, a refusal, a non-XML
update control, a cut game socket, an undecipherable frame, a server error frame, a content package
answered with HTTP 500 or too late, a login never answered, a setting name with control bytes, a
first install without packaged files, a readme whose package size is out of range, a reply whose
number is beyond a double or that has none of its fields, temporaries of a killed run swept) and checks the one "club-client:" line that tells its reason. The table of cases and the lines the client printed are
shown at the end.

    failure_lines.py --build BUILD_DIR [--case NAME]...
"""
import argparse
import json
import os
import re
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import main_road  # noqa: E402  (the demo's content, devserver and settings helpers)

SERVER_ADDR_PATH = "/api/v2/get-server-addr"
SERVICE_KEY = "bod_ndefz_diluno"
LINE_WAIT_SECONDS = 60
# The sample scripts' login request (Define.MSG_Login_Request).
LOGIN_REQUEST_ID = 0x00A00101


def closed_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def other_ca(work):
    key, cert = os.path.join(work, "other-ca.key"), os.path.join(work, "other-ca.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", "/CN=not the devserver's authority"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert


def ended_process():
    """The id of a process that has ended, as a killed writer's would be."""
    child = subprocess.Popen(["true"])
    child.wait()
    return child.pid


def cases(server, work, content):
    ports = server.ports
    https = "https://127.0.0.1:%d%s" % (ports["https"], SERVER_ADDR_PATH)
    socket_where = r"127\.0\.0\.1:%d" % ports["socket"]
    # The next content step offered, its package answered by a rule of the test.
    step = main_road.CONTENT_STEPS[-1]
    with open(main_road.update_control(content, step), encoding="utf-8") as f:
        offer_next = {"cmd": "set", "update_control": f.read()}
    client_version = re.search(r'client_version="(\d+)"', offer_next["update_control"]).group(1)
    package_path = "/content/%s/%d/androidBundle.7z" % (client_version, step)
    package = r"https?://127\.0\.0\.1:\d+%s" % re.escape(package_path)
    readme_path = "/content/%s/%d/readme.xml" % (client_version, step)

    def readme_stating(size):
        return {"cmd": "json_on", "path": readme_path, "content_type": "text/xml",
                "body_text": "<ReadMeFile><packageTime/><packageSize>%s</packageSize><packageCrc>1</packageCrc>"
                             "<version>1</version></ReadMeFile>" % size}
    readme_line = (r"club-client: the content package's readme https?://127\.0\.0\.1:\d+%s is not usable: "
                   % re.escape(readme_path))
    # name, settings (None removes one), devserver commands before the run, commands once the game
    # socket is up, line, and whether the run starts on an empty data folder
    return [
        ("no server", {"ServerAddrUrl": "https://127.0.0.1:%d%s" % (closed_port(), SERVER_ADDR_PATH)}, [], [],
         r"club-client: the service at https://127\.0\.0\.1:\d+/api/v2/get-server-addr cannot be reached: "
         r".*(?i:connect)"),
        ("wrong CA file", {"CaFile": other_ca(work)}, [], [],
         r"club-client: the service at %s cannot be reached: .*(?i:certificate|SSL)" % re.escape(https)),
        ("TLS refused", {"ServerAddrUrl": "https://127.0.0.1:%d%s" % (ports["http"], SERVER_ADDR_PATH)}, [], [],
         r"club-client: the service at https://127\.0\.0\.1:%d/api/v2/get-server-addr cannot be reached: "
         r".*(?i:SSL|TLS)" % ports["http"]),
        ("HTTP 500", {}, [{"cmd": "json_on", "path": SERVER_ADDR_PATH, "status": 500, "body_text": "oops"}], [],
         r"club-client: the service at %s cannot be reached: HTTP status 500" % re.escape(https)),
        ("slow reply", {}, [{"cmd": "json_on", "path": SERVER_ADDR_PATH, "delay_ms": 6000, "body_text": "{}"}], [],
         r"club-client: the service at %s cannot be reached: .*(?i:time)" % re.escape(https)),
        ("garbage reply", {}, [{"cmd": "json_on", "path": SERVER_ADDR_PATH, "body_text": "<html>\x1b[2J</html>"}],
         [], r"club-client: the service at %s answered with something that is not JSON: 17 bytes" % re.escape(https)),
        ("service refusal", {},
         [{"cmd": "json_on", "path": SERVER_ADDR_PATH, "reply": {"code": 7, "msg": "closed for maintenance"}}], [],
         r"club-client: the server-address service refused the request: code 7: closed for maintenance"),
        ("non-XML update control", {}, [{"cmd": "set", "val": json.dumps({SERVICE_KEY: "this is not XML"})}], [],
         r"club-client: the update control is not usable: not an update-control XML document \(15 bytes\)"),
        ("cut game socket", {}, [], [{"cmd": "cut", "how": "close", "now": True}],
         r"club-client: the connection to the game server %s is lost: the server closed the connection"
         % socket_where),
        ("undecipherable frame", {}, [{"cmd": "set", "encrypt": True}], [{"cmd": "garbage", "size": 40}],
         r"club-client: the connection to the game server %s is lost: .*could not be deciphered" % socket_where),
        ("garbage frame", {}, [], [{"cmd": "garbage", "size": 40}],
         r"club-client: a frame from the game server is dropped: its \d+ bytes are not a message envelope"),
        ("server error frame", {}, [], [{"cmd": "error", "code": 7, "message": "the table is full"}],
         r"club-client: the game server answered with an error: code 7: \"the table is full\""),
        ("package HTTP 500", {},
         [offer_next, {"cmd": "json_on", "path": package_path, "status": 500, "body_text": "oops"}], [],
         r"club-client: the content package %s cannot be downloaded: HTTP status 500" % package),
        ("package time-out", {},
         [offer_next, {"cmd": "json_on", "path": package_path, "delay_ms": 9000, "body_text": ""}], [],
         r"club-client: the content package %s cannot be downloaded: .*(?i:time)" % package),
        ("login never answered", {}, [{"cmd": "on", "id": LOGIN_REQUEST_ID, "action": "drop"}], [],
         r"club-client: the game server never answered the login: no reply within \d+ s to %d" % LOGIN_REQUEST_ID),
        ("unknown setting", {"Odd\x1b[2J\r\nName": 1}, [], [],
         r'club-client: warning: the setting "Odd\\x1B\[2J\\x0D\\x0AName" is not known and is ignored'),
        ("no packaged files", {"PackagedFilesDir": None}, [], [],
         r"club-client: the first install failed: .*no packaged files \(setting PackagedFilesDir\)", True),
        ("readme size beyond 32 bits", {}, [offer_next, readme_stating("4294967296")], [],
         readme_line + r"'packageSize' is 4294967296, outside 0 to 4294967295"),
        ("readme size -1", {}, [offer_next, readme_stating("-1")], [],
         readme_line + r"'packageSize' is -1, outside 0 to 4294967295"),
        ("readme size 0", {}, [offer_next, readme_stating("0")], [],
         readme_line + r"'packageSize' is 0, outside 1 to 4294967295"),
        ("reply number beyond a double", {},
         [{"cmd": "json_on", "path": SERVER_ADDR_PATH, "body_text": '{"GameId": 1e400}'}], [],
         r'club-client: the service at %s answered with an unusable reply: its "GameId" holds the number 1e400, '
         r"beyond a 64-bit floating-point number" % re.escape(https)),
        ("reply with no fields", {}, [{"cmd": "json_on", "path": SERVER_ADDR_PATH, "reply": {}}], [],
         r'club-client: the service at %s answered with an unusable reply: it has no "code"' % re.escape(https)),
        ("temporaries of a killed run", {}, [], [],
         r"removed 2 unfinished temporary files of an earlier run", False,
         ["PlayerPrefs.json.tmp-%d-1-0" % ended_process(), "AssetBundle/map.txt.tmp-%d-1-1" % ended_process()]),
    ]


def run_case(client, server, base_settings, work, case):
    name, overrides, before, after, pattern = case[:5]
    fresh_data = len(case) > 5 and case[5]
    planted = case[6] if len(case) > 6 else []
    server.command(cmd="reset")
    for command in before:
        server.command(**command)
    with open(base_settings, encoding="utf-8") as f:
        settings = json.load(f)
    # The runs install a few megabytes; a build machine's nearly full disk must not stop them first.
    settings["FreeDiskMegabytes"] = 100000
    for key, value in overrides.items():
        if value is None:
            settings.pop(key, None)
        else:
            settings[key] = value
    tag = name.replace(" ", "-")
    settings_path = os.path.join(work, tag + "-settings.json")
    main_road.write_atomic(settings_path, json.dumps(settings).encode())
    # One data folder for every run: the first run that gets through installs the content, the
    # later ones start from it.
    data_dir = os.path.join(work, tag + "-data" if fresh_data else "data")
    for name in planted:
        path = os.path.join(data_dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(b"part")
    log_path = os.path.join(work, tag + ".log")
    accepted = server.command(cmd="status")["accepted"]
    with open(log_path, "wb") as log:
        process = subprocess.Popen([client, "--data-dir", data_dir, "--config", settings_path, "--seconds",
                                    str(LINE_WAIT_SECONDS + 30), "--press", "p_loginPanel/btnGuest"],
                                   stdout=log, stderr=subprocess.STDOUT)
    try:
        if after:
            # The first of these runs installs the content first; the control connection's own
            # time-out is shorter than that, so wait in slices.
            deadline = time.monotonic() + LINE_WAIT_SECONDS
            while True:
                try:
                    server.command(cmd="wait_connection", count=accepted + 1, timeout_ms=10000)
                    break
                except main_road.RoadFailure:
                    if time.monotonic() > deadline or process.poll() is not None:
                        return None
            time.sleep(1.0)  # the client has signed in and its worker is reading by now
            for command in after:
                server.command(**command)
        regex = re.compile(pattern)
        deadline = time.monotonic() + LINE_WAIT_SECONDS
        while time.monotonic() < deadline:
            with open(log_path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    if regex.search(line):
                        return line.strip()
            if process.poll() is not None:
                break
            time.sleep(0.2)
        return None
    finally:
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--case", action="append", help="run only this case (repeatable)")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    client = os.path.join(build, "app", "club-client")
    with tempfile.TemporaryDirectory(prefix="club-failures-") as work:
        content = main_road.make_content(build, work)
        server = main_road.Devserver(work, content, main_road.make_login_response(work))
        try:
            base_settings = main_road.client_settings(work, content, server)
            failed = []
            table = []
            for case in cases(server, work, content):
                if args.case and case[0] not in args.case:
                    continue
                line = run_case(client, server, base_settings, work, case)
                table.append((case[0], line))
                if line is None:
                    failed.append(case[0])
                    log = os.path.join(work, case[0].replace(" ", "-") + ".log")
                    with open(log, encoding="utf-8", errors="replace") as f:
                        tail = f.readlines()[-15:]
                    print("FAIL: %s: no line matching %r; the client's last lines:\n%s"
                          % (case[0], case[4], "".join("    " + t for t in tail)))
            width = max(len(name) for name, _ in table)
            for name, line in table:
                print("%-*s  %s" % (width, name, line if line else "(no line)"))
            return 1 if failed else 0
        finally:
            server.close()


if __name__ == "__main__":
    sys.exit(main())
