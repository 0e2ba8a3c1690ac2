"""Settings: the client's `--config` JSON (keys are `AppConfig` member names) plus the devserver's options."""
import json
import os

from .cipher import CipherError, PacketCipher

REPO_ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
DEFAULT_CONFIG = os.path.join(REPO_ROOT, "config", "dev-settings.json")


class SettingsError(Exception):
    pass


class Settings:
    """What the devserver takes from the shared settings file."""

    def __init__(self, values, path):
        self.path = path
        self.values = values
        try:
            self.cipher = PacketCipher.from_base64(values.get("CryptoKey", ""), values.get("CryptoIV", ""))
        except CipherError as exc:
            raise SettingsError("%s: %s" % (path, exc)) from None
        game_id = values.get("GameId", 9999)
        if isinstance(game_id, bool) or not isinstance(game_id, int):
            raise SettingsError("%s: GameId must be an integer" % path)
        self.game_id = game_id

    @classmethod
    def load(cls, path=None):
        path = path or DEFAULT_CONFIG
        try:
            with open(path, "rb") as f:
                values = json.loads(f.read().decode("utf-8"))
        except OSError as exc:
            raise SettingsError("cannot read %s: %s" % (path, exc.strerror)) from None
        except (UnicodeDecodeError, json.JSONDecodeError) as exc:
            raise SettingsError("%s is not JSON: %s" % (path, exc)) from None
        if not isinstance(values, dict):
            raise SettingsError("%s must hold one JSON object" % path)
        return cls(values, path)


def read_payload_file(path):
    if path is None:
        return None
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError as exc:
        raise SettingsError("cannot read %s: %s" % (path, exc.strerror)) from None
