"""What the game socket, the HTTP services and the control channel share: behaviour and logs."""
import base64
import binascii
import threading
import time


class CommandError(Exception):
    """A control command that cannot be carried out; its text goes back to the caller."""


def payload_of(args, key="payload", default=None):
    """Bytes given as `<key>_b64` or `<key>_hex` in a control command."""
    if args.get(key + "_b64") is not None:
        try:
            return base64.b64decode(args[key + "_b64"], validate=True)
        except (binascii.Error, TypeError, ValueError):
            raise CommandError("%s_b64 is not base64" % key) from None
    if args.get(key + "_hex") is not None:
        try:
            return bytes.fromhex(args[key + "_hex"])
        except (TypeError, ValueError):
            raise CommandError("%s_hex is not hexadecimal" % key) from None
    return default


class Options:
    """The run-time switches a test may change with "set"; "reset" brings back the start values."""

    FIELDS = ("encrypt", "time_zone", "login_request_id", "login_response", "purchase_err_code",
              "purchase_product_id", "update_control", "val", "server_addr_data", "session_token",
              "client_config", "content_dir")

    def __init__(self, **values):
        self.encrypt = False
        self.time_zone = 8
        self.login_request_id = None
        self.login_response = b""
        self.purchase_err_code = 0
        self.purchase_product_id = ""
        self.update_control = ""      # the update-control XML carried in "val"
        self.val = None               # a "val" text that replaces the one built from update_control
        self.server_addr_data = {}    # members merged into the server-address data (None removes)
        self.session_token = None     # "X-Brenzo-Session-Token" of protobuf replies; None: no header
        self.client_config = {}       # further keys of "/client/config"
        self.content_dir = ""         # the folder served under "/content/" ("": none)
        for name, value in values.items():
            setattr(self, name, value)

    def copy(self):
        return Options(**{name: getattr(self, name) for name in self.FIELDS})


class State:
    def __init__(self, settings, options, logger):
        self.settings = settings
        self.cipher = settings.cipher
        self.log = logger
        self._start_options = options
        self.options = options.copy()
        self.ports = {}
        self.cond = threading.Condition()
        self._seq = 0
        self.socket_rules = {}
        self.pb_rules = {}
        self.json_rules = {}
        self.messages = []
        self.sent = []
        self.events = []
        self.http_requests = []
        self.connections_accepted = 0
        self.connections = {}  # id -> live Connection
        self.stop_requested = threading.Event()

    # --- logs -------------------------------------------------------------------------------
    def _next_seq(self):
        self._seq += 1
        return self._seq

    def _record(self, log, entry):
        """Appends entry to one of the logs with its sequence number and time, and wakes the waits."""
        with self.cond:
            entry["seq"] = self._next_seq()
            entry["time"] = time.time()
            log.append(entry)
            self.cond.notify_all()

    def record_message(self, entry):
        self._record(self.messages, entry)

    def record_sent(self, entry):
        self._record(self.sent, entry)

    def record_event(self, conn_id, kind, detail=""):
        self._record(self.events, {"conn": conn_id, "kind": kind, "detail": detail})
        self.log("conn %s: %s %s" % (conn_id, kind, detail))

    def record_http(self, entry):
        self._record(self.http_requests, entry)

    def note_http_reply(self, entry, status, size):
        with self.cond:
            entry.update(status=status, size=size, sent=0)
            self.cond.notify_all()

    def note_http_sent(self, entry, count):
        with self.cond:
            entry["sent"] += count
            self.cond.notify_all()

    def wait_for(self, predicate, timeout):
        """Blocks until predicate() (called under the lock) gives a value other than None."""
        deadline = time.monotonic() + timeout
        with self.cond:
            while True:
                found = predicate()
                if found is not None:
                    return found
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.cond.wait(left)

    # --- connections --------------------------------------------------------------------------
    def add_connection(self, conn):
        with self.cond:
            self.connections_accepted += 1
            self.connections[conn.id] = conn
            self.cond.notify_all()

    def remove_connection(self, conn):
        with self.cond:
            self.connections.pop(conn.id, None)
            self.cond.notify_all()

    def targets(self, which):
        """Live connections named by a command's "conn": an id, "all", or the newest by default."""
        with self.cond:
            live = sorted(self.connections.values(), key=lambda c: c.id)
        if which in (None, "last"):
            if not live:
                raise CommandError("no game connection")
            return [live[-1]]
        if which == "all":
            return live
        for conn in live:
            if conn.id == which:
                return [conn]
        raise CommandError("no live game connection %r" % (which,))

    # --- rules ----------------------------------------------------------------------------------
    @staticmethod
    def take_rule(rules, key, lock):
        """The rule for key, counting down its "times"; None when there is none."""
        with lock:
            rule = rules.get(key)
            if rule is None:
                return None
            if rule.get("times") is not None:
                rule["times"] -= 1
                if rule["times"] <= 0:
                    del rules[key]
            return rule

    def reset(self):
        with self.cond:
            self.options = self._start_options.copy()
            self.socket_rules.clear()
            self.pb_rules.clear()
            self.json_rules.clear()
            self.messages.clear()
            self.sent.clear()
            self.events.clear()
            self.http_requests.clear()
            self.connections_accepted = 0
