#!/usr/bin/python3
"""The club client's default peer on loopback: game socket, HTTP and HTTPS services, control channel.

Prints one JSON line with its ports, then serves until its parent (or --watch-pid) ends, stdin
closes (--exit-on-stdin-eof), SIGTERM, or the "shutdown" command. See README.md beside this file.
"""
import argparse
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from peer.control import Control, ControlServer  # noqa: E402
from peer.game_socket import GameSocketServer  # noqa: E402
from peer.http_services import HttpServices, make_tls_context  # noqa: E402
from peer.kcp import KcpEchoServer  # noqa: E402
from peer.settings import Settings, SettingsError, read_payload_file  # noqa: E402
from peer.state import Options, State  # noqa: E402
from peer.tls_ca import TlsError, make_test_ca  # noqa: E402

START_TIMEOUT_S = 30.0
STOP_TIMEOUT_S = 5.0


def parse_args(argv):
    p = argparse.ArgumentParser(prog="devserver.py", description=__doc__.splitlines()[0])
    p.add_argument("--config", help="the client's settings JSON (default: config/dev-settings.json)")
    p.add_argument("--ports-file", help="also write the ports line to this file (atomically)")
    p.add_argument("--encrypt", action="store_true", help="start with the packet cipher on")
    p.add_argument("--time-zone", type=int, default=8, help="zone of the time-sync reply (default 8)")
    p.add_argument("--login-request-id", type=int, help="id answered with the login response (default 10486017)")
    p.add_argument("--login-response", metavar="FILE", help="payload bytes of the login response")
    p.add_argument("--update-control", metavar="FILE", help="update-control XML carried in \"val\"")
    p.add_argument("--content-dir", metavar="DIR",
                   help="content folders served under /content/ (version folders with their files)")
    p.add_argument("--tls-dir", help="folder for the test CA and server certificate (default: a temp dir)")
    p.add_argument("--ca-file", help="use this CA file instead of making one (with --tls-cert, --tls-key)")
    p.add_argument("--tls-cert", help="server certificate chain (PEM)")
    p.add_argument("--tls-key", help="server private key (PEM)")
    p.add_argument("--watch-pid", type=int, help="exit when this process ends (default: the parent)")
    p.add_argument("--exit-on-stdin-eof", action="store_true", help="exit when standard input closes")
    p.add_argument("--quiet", action="store_true", help="log only failures to stderr")
    p.add_argument("--background", action="store_true",
                   help="start detached (for CTest fixtures), print the ports line, return")
    p.add_argument("--log", help="with --background: the server's stderr (default: PORTS_FILE.log)")
    p.add_argument("--stop", metavar="PORTS_FILE", help="stop the devserver that wrote PORTS_FILE")
    args = p.parse_args(argv)
    if args.background and not args.ports_file:
        p.error("--background needs --ports-file")
    given = [x is not None for x in (args.ca_file, args.tls_cert, args.tls_key)]
    if any(given) and not all(given):
        p.error("--ca-file, --tls-cert and --tls-key go together")
    return args


def write_atomically(path, text):
    folder = os.path.dirname(os.path.abspath(path))
    fd, tmp = tempfile.mkstemp(prefix=".ports-", dir=folder)
    try:
        with os.fdopen(fd, "w") as f:
            f.write(text)
            f.flush()
            os.fsync(f.fileno())
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise


def process_alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return True


def run_background(argv, args):
    """Starts a detached devserver and returns once it has printed its ports line."""
    child_argv = [a for a in argv if a != "--background"]
    if args.watch_pid is None:
        child_argv += ["--watch-pid", str(os.getppid())]
    log_path = args.log or args.ports_file + ".log"
    with open(log_path, "ab") as log:
        # The child must not keep our stdout or stderr: CTest waits for those pipes to close.
        child = subprocess.Popen([sys.executable, os.path.abspath(__file__)] + child_argv,
                                 stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=log,
                                 start_new_session=True)
    ready, _, _ = select.select([child.stdout], [], [], START_TIMEOUT_S)
    line = child.stdout.readline() if ready else b""
    child.stdout.close()
    if not line.strip():
        if child.poll() is None:
            child.terminate()
        sys.stderr.write("devserver did not start; see %s\n" % log_path)
        return 1
    sys.stdout.write(line.decode())
    return 0


def run_stop(ports_file):
    try:
        with open(ports_file) as f:
            pid = int(json.loads(f.readline())["pid"])
    except (OSError, ValueError, KeyError, TypeError):
        print("no devserver ports in %s; nothing to stop" % ports_file)
        return 0
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            ours = b"devserver.py" in f.read()
    except OSError:
        ours = False
    if ours:
        os.kill(pid, signal.SIGTERM)
        deadline = time.monotonic() + STOP_TIMEOUT_S
        while process_alive(pid) and time.monotonic() < deadline:
            time.sleep(0.05)
        if process_alive(pid):
            os.kill(pid, signal.SIGKILL)
    os.unlink(ports_file)
    return 0


def main(argv):
    args = parse_args(argv)
    if args.stop:
        return run_stop(args.stop)
    if args.background:
        return run_background(argv, args)

    quiet = args.quiet

    def log(text, failure=False):
        if failure or not quiet:
            sys.stderr.write("devserver: %s\n" % text)
            sys.stderr.flush()

    # Signals only set a flag, from the very start, so that the temporary folder is always removed.
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    signal.signal(signal.SIGPIPE, signal.SIG_IGN)
    watched = args.watch_pid if args.watch_pid is not None else os.getppid()
    watching_parent = args.watch_pid is None
    try:
        settings = Settings.load(args.config)
        options = Options(encrypt=args.encrypt, time_zone=args.time_zone,
                          login_request_id=args.login_request_id,
                          login_response=read_payload_file(args.login_response) or b"",
                          update_control=(read_payload_file(args.update_control) or b"").decode("utf-8"),
                          content_dir=os.path.abspath(args.content_dir) if args.content_dir else "")
    except (SettingsError, UnicodeDecodeError) as exc:
        log("bad settings: %s" % exc, failure=True)
        return 2

    temp_dir = None
    try:
        if args.ca_file:
            ca_file, cert, key = args.ca_file, args.tls_cert, args.tls_key
        else:
            folder = args.tls_dir
            if folder is None:
                temp_dir = folder = tempfile.mkdtemp(prefix="club-devserver-")
            ca_file, cert, key = make_test_ca(folder)
        tls = make_tls_context(cert, key)
    except (TlsError, OSError) as exc:
        log("cannot set up TLS: %s" % exc, failure=True)
        if temp_dir:
            shutil.rmtree(temp_dir, ignore_errors=True)
        return 2

    state = State(settings, options, log)
    state.stop_requested = stop
    control = Control(state)
    game = GameSocketServer(state)
    kcp_echo = KcpEchoServer(state)
    services = HttpServices(state, control)
    control_server = ControlServer(control)
    state.ports.update(socket=game.port, kcp=kcp_echo.port, http=services.serve("http"),
                       https=services.serve("https", tls), control=control_server.port,
                       ca=os.path.abspath(ca_file), pid=os.getpid())
    game.start()
    kcp_echo.start()
    control_server.start()

    if args.exit_on_stdin_eof:
        def watch_stdin():
            while sys.stdin.buffer.read(65536):
                pass
            state.stop_requested.set()
        threading.Thread(target=watch_stdin, name="stdin", daemon=True).start()

    try:
        line = json.dumps(state.ports)
        if args.ports_file:  # first, so that whoever reads the line finds the file too
            write_atomically(args.ports_file, line + "\n")
        sys.stdout.write(line + "\n")
        sys.stdout.flush()
        log("ready: %s (game id %d, AES-%d)" % (line, settings.game_id, state.cipher.key_bits))
        while not stop.wait(0.2):
            if (os.getppid() != watched) if watching_parent else not process_alive(watched):
                log("watched process %d ended" % watched)
                break
    except OSError as exc:
        log("cannot write the ports line: %s" % exc, failure=True)
        return 2
    finally:
        game.stop()
        kcp_echo.stop()
        control_server.stop()
        services.stop()
        if temp_dir:
            shutil.rmtree(temp_dir, ignore_errors=True)
    log("stopped")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
