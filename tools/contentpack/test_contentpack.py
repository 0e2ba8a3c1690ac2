"""Checks what contentpack makes: run with the paths of bundletool and tablepack in the environment
(CLUB_BUNDLETOOL, CLUB_TABLEPACK)."""

import base64
import json
import os
import subprocess
import sys
import tempfile
import unittest
import zlib

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CONFIG = os.path.join(ROOT, "config", "dev-settings.json")


def decipher(data):
    with open(CONFIG) as f:
        settings = json.load(f)
    key = base64.b64decode(settings["CryptoKey"])
    iv = base64.b64decode(settings["CryptoIV"])
    d = Cipher(algorithms.AES(key), modes.CBC(iv)).decryptor()
    padded = d.update(data) + d.finalize()
    u = padding.PKCS7(128).unpadder()
    return u.update(padded) + u.finalize()


def read(path):
    with open(path, "rb") as f:
        return f.read()


class ContentPackTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        t = cls.temp.name
        content = os.path.join(t, "content")
        os.makedirs(os.path.join(content, "lua", "Logic"))
        subprocess.run(["cp", "-r", os.path.join(ROOT, "content", "sample", "tables"), content], check=True)
        with open(os.path.join(content, "lua", "Main.lua"), "w") as f:
            f.write("function Main() end\n")
        with open(os.path.join(content, "lua", "Logic", "Game.lua"), "w") as f:
            f.write("Game = {}\n")
        overlay = os.path.join(t, "v2", "lua", "Logic")
        os.makedirs(overlay)
        with open(os.path.join(overlay, "Game.lua"), "w") as f:
            f.write("Game = {version = 2}\n")
        # A second step that changes one table only.
        os.makedirs(os.path.join(t, "v3", "tables"))
        with open(os.path.join(ROOT, "content", "sample", "tables", "xmlsheet_English.json")) as f:
            sheet = f.read()
        with open(os.path.join(t, "v3", "tables", "xmlsheet_English.json"), "w") as f:
            f.write(sheet.replace('text: \\"Hello\\"', 'text: \\"Hello again\\"'))
        cls.out = os.path.join(t, "out")
        cls.bundletool = os.environ["CLUB_BUNDLETOOL"]
        subprocess.run([sys.executable, os.path.join(HERE, "contentpack.py"), "--config", CONFIG,
                        "--content", content, "--out", cls.out, "--bundletool", cls.bundletool,
                        "--tablepack", os.environ["CLUB_TABLEPACK"], "--step",
                        "10140001=" + os.path.join(t, "v2"), "--step", "10140002=" + os.path.join(t, "v3"),
                        "--data-addr", "http://127.0.0.1:1/"], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def test_every_output_is_readable_by_other_users(self):
        # A server running as another user must be able to read what it serves.
        mask = os.umask(0o022)
        os.umask(mask)
        for root, _dirs, files in os.walk(self.out):
            for name in files:
                path = os.path.join(root, name)
                mode = os.stat(path).st_mode & 0o777
                self.assertEqual(mode & 0o044, 0o044 & ~mask, "%s has mode %o" % (path, mode))

    def test_first_install_archive_is_enciphered_and_carries_its_enciphered_file_list(self):
        archive = decipher(read(os.path.join(self.out, "packaged", "androidBundle")))
        self.assertEqual(archive[:6], b"7z\xbc\xaf\x27\x1c")
        folder = os.path.join(self.temp.name, "x")
        path = os.path.join(self.temp.name, "a.7z")
        with open(path, "wb") as f:
            f.write(archive)
        subprocess.run(["7zz", "x", "-y", "-o" + folder, path], check=True, stdout=subprocess.DEVNULL)
        listed = json.loads(decipher(read(os.path.join(folder, "a87e543a42797532"))))
        paths = {e["DataPath"]: e for e in listed["FileList"]}
        for name in ("AssetBundle/lua64/ab_files.txt", "AssetBundle/lua64/lua_logic.bundle", "conf/xml_group.dat",
                     "AssetBundle/2ab22cb2e89eb76f"):
            self.assertIn(name, paths)
            data = read(os.path.join(folder, name))
            self.assertEqual(paths[name]["Size"], len(data))
            self.assertEqual(paths[name]["CRC"], zlib.crc32(data) & 0xFFFFFFFF)
        for variant in ("lua", "lua32", "lua64"):
            self.assertEqual(read(os.path.join(folder, "AssetBundle", variant, "ab_files.txt")).decode().split(),
                             [variant + "/lua", variant + "/lua_logic"])
        decipher(read(os.path.join(folder, "AssetBundle", "2ab22cb2e89eb76f")))  # deciphers cleanly

    def test_package_readme_matches_and_holds_only_changed_files(self):
        folder = os.path.join(self.out, "server", "114", "10140001")
        package = read(os.path.join(folder, "androidBundle.7z"))
        readme = read(os.path.join(folder, "readme.xml")).decode()
        self.assertIn("<packageSize>%d</packageSize>" % len(package), readme)
        self.assertIn("<packageCrc>%d</packageCrc>" % (zlib.crc32(package) & 0xFFFFFFFF), readme)
        self.assertIn("<version>10140001</version>", readme)
        listing = subprocess.run(["7zz", "l", "-ba", os.path.join(folder, "androidBundle.7z")],
                                 stdout=subprocess.PIPE, check=True).stdout.decode()
        self.assertIn("AssetBundle/lua64/lua_logic.bundle", listing)
        self.assertNotIn("xml_group.dat", listing)
        control = read(os.path.join(self.out, "server", "update_control.xml")).decode()
        self.assertIn('from_version="10140000" to_version="10140001"', control)
        self.assertIn('data_addr="http://127.0.0.1:1/114"', control)

    def test_each_step_has_a_package_of_its_own_and_an_update_control_that_stops_at_it(self):
        listing = subprocess.run(["7zz", "l", "-ba", os.path.join(self.out, "server", "114", "10140002",
                                                               "androidBundle.7z")],
                                 stdout=subprocess.PIPE, check=True).stdout.decode()
        files = [line.split()[-1] for line in listing.splitlines() if not line.split()[2].startswith("D")]
        self.assertEqual(files, ["conf/xmlsheet_English.dat"])
        step1 = 'from_version="10140000" to_version="10140001"'
        step2 = 'from_version="10140001" to_version="10140002"'
        cases = [("update_control.xml", "10140002", [step1, step2]),
                 ("update_control_10140002.xml", "10140002", [step1, step2]),
                 ("update_control_10140001.xml", "10140001", [step1])]
        for name, data_version, steps in cases:
            with self.subTest(name=name):
                control = read(os.path.join(self.out, "server", name)).decode()
                self.assertIn('data_version="%s"' % data_version, control)
                self.assertEqual([l.strip() for l in control.splitlines() if "res_info" in l],
                                 ["<res_info %s />" % step for step in steps])

    def test_file_list_bundle_is_not_keyed_and_code_bundles_are(self):
        bundle = os.path.join(self.out, "server", "114", "10140001", "filelist.bundle")
        plain = subprocess.run([self.bundletool, "list", bundle], stdout=subprocess.PIPE, check=True).stdout.decode()
        self.assertIn("FileList", plain)
        code = os.path.join(self.out, "stage", "10140001", "AssetBundle", "lua64", "lua_logic.bundle")
        self.assertNotEqual(subprocess.run([self.bundletool, "list", code], stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL).returncode, 0)
        keyed = subprocess.run([self.bundletool, "list", code, "--xor-key", "91"], stdout=subprocess.PIPE,
                               check=True).stdout.decode()
        self.assertIn("Logic/Game.lua", keyed)


class DevserverContentTest(unittest.TestCase):
    """The devserver serves what contentpack made, ranged requests included."""

    def test_serves_packages_with_ranges_and_names_itself_in_the_update_control(self):
        import urllib.request
        with tempfile.TemporaryDirectory() as t:
            content = os.path.join(t, "content")
            os.makedirs(os.path.join(content, "lua"))
            with open(os.path.join(content, "lua", "Main.lua"), "w") as f:
                f.write("function Main() end\n")
            step = os.path.join(t, "v1", "lua")
            os.makedirs(step)
            with open(os.path.join(step, "Main.lua"), "w") as f:
                f.write("function Main() return 1 end\n")
            out = os.path.join(t, "out")
            subprocess.run([sys.executable, os.path.join(HERE, "contentpack.py"), "--config", CONFIG, "--content",
                            content, "--out", out, "--bundletool", os.environ["CLUB_BUNDLETOOL"], "--tablepack",
                            os.environ["CLUB_TABLEPACK"], "--step", "10140001=" + os.path.join(t, "v1")], check=True)
            server = subprocess.Popen([sys.executable, os.path.join(ROOT, "tools", "devserver", "devserver.py"),
                                       "--config", CONFIG, "--content-dir", os.path.join(out, "server"),
                                       "--update-control", os.path.join(out, "server", "update_control.xml"), "--quiet",
                                       "--exit-on-stdin-eof"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            try:
                ports = json.loads(server.stdout.readline())
                base = "http://127.0.0.1:%d/content/114/10140001/" % ports["http"]
                package = read(os.path.join(out, "server", "114", "10140001", "androidBundle.7z"))
                with urllib.request.urlopen(base + "androidBundle.7z") as reply:
                    self.assertEqual(reply.read(), package)
                request = urllib.request.Request(base + "androidBundle.7z", headers={"Range": "bytes=10-"})
                with urllib.request.urlopen(request) as reply:
                    self.assertEqual(reply.status, 206)
                    self.assertEqual(reply.headers["Content-Range"], "bytes 10-%d/%d" % (len(package) - 1, len(package)))
                    self.assertEqual(reply.read(), package[10:])
                for bad in ("%2e%2e/%2e%2e/%2e%2e/etc/passwd", "missing.7z"):
                    with self.assertRaises(urllib.error.HTTPError) as caught:
                        urllib.request.urlopen(base + bad)
                    self.assertEqual(caught.exception.code, 404)
                control = urllib.request.urlopen(urllib.request.Request(
                    "http://127.0.0.1:%d/client/config?keys=bod_ndefz_diluno" % ports["http"])).read().decode()
                self.assertIn("http://127.0.0.1:%d/content/114" % ports["http"], control)
            finally:
                server.stdin.close()
                server.wait(timeout=10)
                server.stdout.close()


if __name__ == "__main__":
    unittest.main()
