#!/usr/bin/python3
"""Makes everything the content update reads from a sample content folder.

    /usr/bin/python3 tools/contentpack/contentpack.py --config config/dev-settings.json \
        --content content/sample --out OUT --bundletool BIN --tablepack BIN \
        [--app-version 1.14.0] [--step VERSION=OVERLAY_DIR ...] [--data-addr URL]

Output (see README.md): OUT/packaged/ (the app's packaged files with the enciphered first-install
archive "androidBundle"), OUT/server/ (readme.xml, the versioned packages and "filelist.bundle" per
resource step, and "update_control.xml"), OUT/stage/<version>/ (the whole bundle folder of each
version, for checks). Runs under /usr/bin/python3 with python3-cryptography.
"""

import argparse
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import zlib
from xml.sax.saxutils import quoteattr

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

PLATFORM_FOLDER = "androidBundle"
ENCRYPTED_FILE_LIST = "a87e543a42797532"
ENCRYPTED_ASSET_MAP = "2ab22cb2e89eb76f"
# Inside the bundle folder: the asset facade's bundle root, the tables' folder, and the Lua code
# variant folders (common, 32-bit and 64-bit processes).
BUNDLE_ROOT = "AssetBundle"
CONF_FOLDER = "conf"
LUA_VARIANTS = ("lua", "lua32", "lua64")
DEFAULT_XOR_KEY = 0x5B  # AppConfig.BundleFileKey


def fail(text):
    print("contentpack: " + text, file=sys.stderr)
    sys.exit(2)


def file_mode():
    """The mode a plain new file gets (0666 less the umask, 0644 as a rule): what is written here is
    served by servers that may run as another user."""
    mask = os.umask(0)
    os.umask(mask)
    return 0o666 & ~mask


def write_atomic(path, data):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    fd, temp = tempfile.mkstemp(prefix=os.path.basename(path) + ".tmp-", dir=os.path.dirname(path) or ".")
    try:
        os.fchmod(fd, file_mode())
        with os.fdopen(fd, "wb") as out:
            out.write(data)
            out.flush()
            os.fsync(out.fileno())
        os.replace(temp, path)
    except BaseException:
        if os.path.exists(temp):
            os.unlink(temp)
        raise


def read(path):
    with open(path, "rb") as f:
        return f.read()


def crc32_file(path):
    crc = 0
    with open(path, "rb") as f:
        while True:
            piece = f.read(1 << 20)
            if not piece:
                return crc & 0xFFFFFFFF
            crc = zlib.crc32(piece, crc)


class FileCipher:
    """AES-CBC with PKCS#7 padding under the client's CryptoKey and CryptoIV (what the Java side
    deciphers on a first install)."""

    def __init__(self, settings):
        try:
            self.key = base64.b64decode(settings["CryptoKey"], validate=True)
            self.iv = base64.b64decode(settings["CryptoIV"], validate=True)
        except (KeyError, ValueError):
            fail("the settings need base64 CryptoKey and CryptoIV")
        if len(self.key) not in (16, 24, 32) or len(self.iv) != 16:
            fail("CryptoKey must be 16, 24 or 32 bytes and CryptoIV 16 bytes")

    def encipher(self, data):
        padder = padding.PKCS7(128).padder()
        padded = padder.update(data) + padder.finalize()
        encryptor = Cipher(algorithms.AES(self.key), modes.CBC(self.iv)).encryptor()
        return encryptor.update(padded) + encryptor.finalize()


def run(argv):
    result = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        fail("%s failed: %s" % (os.path.basename(argv[0]), result.stderr.decode(errors="replace").strip()))


def seven_zip(folder, archive):
    """The whole folder as a 7z archive, made with the 7z tool (entries relative to the folder)."""
    if os.path.exists(archive):
        os.unlink(archive)
    os.makedirs(os.path.dirname(archive), exist_ok=True)
    result = subprocess.run(["7zz", "a", "-t7z", "-mx=5", "-bd", "-y", archive, "."], cwd=folder,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if result.returncode != 0:
        fail("7zz failed: " + result.stderr.decode(errors="replace").strip())


def merge_tree(source, target):
    for root, _dirs, files in os.walk(source):
        for name in files:
            src = os.path.join(root, name)
            dst = os.path.join(target, os.path.relpath(src, source))
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            shutil.copyfile(src, dst)


def build_bundle_folder(args, content, stage, xor_key, work):
    """One version's bundle folder (the client's data path), as the client reads it: the tables
    under "conf", and under "AssetBundle" (the asset facade's bundle root) the asset bundles with
    their manifest "AssetBundle" and the Lua code bundles of each variant folder with its
    "ab_files.txt"."""
    os.makedirs(stage, exist_ok=True)
    # Configuration tables, packed by tablepack into conf/ (where the configuration manager reads
    # downloaded tables).
    tables = os.path.join(content, "tables")
    if os.path.isdir(tables):
        for name in sorted(os.listdir(tables)):
            if name.endswith(".json"):
                run([args.tablepack, os.path.join(tables, name),
                     os.path.join(stage, CONF_FOLDER, name[:-5] + ".dat")])
    bundle_root = os.path.join(stage, BUNDLE_ROOT)
    # Lua code: one code bundle per top folder of the script tree (and one for the files at its
    # top), XOR-keyed like every content bundle; the entry names are the plain module paths
    # ("Logic/Game.lua"). The same bundles go to each variant folder (common, 32-bit, 64-bit),
    # each with its list: one line per bundle, "<variant>/<name>" without the extension.
    lua = os.path.join(content, "lua")
    groups = {}
    if os.path.isdir(lua):
        for entry in sorted(os.listdir(lua)):
            path = os.path.join(lua, entry)
            if os.path.isdir(path):
                groups["lua_" + entry.lower() + ".bundle"] = [entry + "/"]
            elif entry.endswith(".lua"):
                groups.setdefault("lua.bundle", []).append(entry)
    for variant in LUA_VARIANTS:
        if groups:
            description = {"manifest": variant,
                           "bundles": [{"name": n, "assets": a} for n, a in sorted(groups.items())]}
            desc_path = os.path.join(work, "lua_build.json")
            write_atomic(desc_path, json.dumps(description, indent=1).encode())
            run([args.bundletool, "build", "--source", lua, "--description", desc_path,
                 "--out", os.path.join(bundle_root, variant), "--xor-key", str(xor_key)])
        lines = "".join("%s/%s\n" % (variant, n[:-len(".bundle")]) for n in sorted(groups))
        write_atomic(os.path.join(bundle_root, variant, "ab_files.txt"), lines.encode())
    # Asset bundles (first byte XOR-keyed) with their manifest and the asset path map, when the
    # content has assets. The manifest is named after the bundle root, as the client looks it up.
    assets = os.path.join(content, "assets")
    description = os.path.join(content, "bundles.json")
    asset_map = os.path.join(work, "asset_map.txt")
    if os.path.isdir(assets) and os.path.isfile(description):
        with open(description, encoding="utf-8") as f:
            build = json.load(f)
        build["manifest"] = BUNDLE_ROOT
        desc_path = os.path.join(work, "asset_build.json")
        write_atomic(desc_path, json.dumps(build, indent=1).encode())
        run([args.bundletool, "build", "--source", assets, "--description", desc_path,
             "--out", bundle_root, "--xor-key", str(xor_key), "--asset-map", asset_map])
    else:
        write_atomic(asset_map, b"")
    return asset_map


def list_files(stage, skip=()):
    entries = []
    for root, _dirs, files in os.walk(stage):
        for name in files:
            path = os.path.join(root, name)
            rel = os.path.relpath(path, stage).replace(os.sep, "/")
            if rel in skip:
                continue
            entries.append({"DataPath": rel, "CRC": crc32_file(path), "Size": os.path.getsize(path),
                            "StreamFile": False})
    entries.sort(key=lambda e: e["DataPath"])
    return entries


def file_list_json(entries):
    return json.dumps({"FileList": entries}, separators=(",", ":")).encode()


def res_version_int(text):
    parts = [int(p) for p in text.split(".")]
    while len(parts) < 3:
        parts.append(0)
    return parts[0] * 10000000 + parts[1] * 10000 + parts[2], parts[0] * 100 + parts[1]


def update_control(client_version, data_version, res_infos, data_addr):
    """The update control XML: the client version, its data version and the steps to it."""
    control = ["<?xml version=\"1.0\" encoding=\"utf-8\"?>",
               "<update_control version=\"1\">",
               "  <version_control>",
               "    <available client_top=\"%d\" check_version=\"\">" % client_version,
               "      <version_info client_version=\"%d\" is_force=\"0\" data_version=\"%d\" data_addr=%s />"
               % (client_version, data_version, quoteattr(data_addr.rstrip("/") + "/" + str(client_version))),
               "    </available>",
               "    <resource_version>"]
    control += ["      <res_info from_version=\"%d\" to_version=\"%d\" />" % r for r in res_infos]
    control += ["    </resource_version>", "    <cdn_version />", "  </version_control>",
                "  <client_download>", "    <platform key=\"default\" addr=\"https://127.0.0.1/app/{0}\" />",
                "  </client_download>", "</update_control>", ""]
    return "\n".join(control).encode()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--config", required=True, help="the client's settings JSON")
    parser.add_argument("--content", required=True, help="the content folder (content/sample)")
    parser.add_argument("--out", required=True)
    parser.add_argument("--bundletool", required=True)
    parser.add_argument("--tablepack", required=True)
    parser.add_argument("--app-version", default="1.14.0", help="the packaged content's version")
    parser.add_argument("--step", action="append", default=[],
                        help="VERSION=DIR: a resource step to VERSION whose content is the previous one "
                             "with DIR laid over it (repeatable, in order)")
    parser.add_argument("--data-addr", default="{content}",
                        help="base URL of the content in update_control.xml (default \"{content}\", "
                             "which the devserver replaces with its own /content/ address)")
    args = parser.parse_args()

    with open(args.config, "rb") as f:
        settings = json.load(f)
    cipher = FileCipher(settings)
    xor_key = int(settings.get("BundleFileKey", DEFAULT_XOR_KEY))
    if not 0 <= xor_key <= 255:
        fail("BundleFileKey must be 0-255")
    pack_version, client_version = res_version_int(args.app_version)
    steps = []
    for step in args.step:
        version, _, folder = step.partition("=")
        if not version.isdigit() or not os.path.isdir(folder):
            fail("bad --step " + step)
        steps.append((int(version), folder))

    out = os.path.abspath(args.out)
    work = tempfile.mkdtemp(prefix="contentpack-")
    try:
        content = os.path.join(work, "content")
        shutil.copytree(args.content, content)
        stage_root = os.path.join(out, "stage")
        if os.path.isdir(stage_root):
            shutil.rmtree(stage_root)
        versions = [(pack_version, None)] + steps
        previous = None
        previous_version = None
        res_infos = []
        for version, overlay in versions:
            if overlay is not None:
                merge_tree(overlay, content)
            stage = os.path.join(stage_root, str(version))
            asset_map = build_bundle_folder(args, content, stage, xor_key, work)
            write_atomic(os.path.join(stage, BUNDLE_ROOT, ENCRYPTED_ASSET_MAP), cipher.encipher(read(asset_map)))
            entries = list_files(stage)
            list_bytes = file_list_json(entries)
            if overlay is None:
                # The first-install archive: the bundle folder with its enciphered file list, itself
                # enciphered, packaged without an extension.
                install = os.path.join(work, "install")
                shutil.copytree(stage, install)
                write_atomic(os.path.join(install, ENCRYPTED_FILE_LIST), cipher.encipher(list_bytes))
                archive = os.path.join(work, PLATFORM_FOLDER + ".7z")
                seven_zip(install, archive)
                write_atomic(os.path.join(out, "packaged", PLATFORM_FOLDER), cipher.encipher(read(archive)))
            else:
                # A package holds the files that are new or changed since the previous version.
                changed = os.path.join(work, "package-%d" % version)
                old = {e["DataPath"]: e["CRC"] for e in previous}
                for e in entries:
                    if old.get(e["DataPath"]) != e["CRC"]:
                        dst = os.path.join(changed, e["DataPath"])
                        os.makedirs(os.path.dirname(dst), exist_ok=True)
                        shutil.copyfile(os.path.join(stage, e["DataPath"]), dst)
                os.makedirs(changed, exist_ok=True)
                folder = os.path.join(out, "server", str(client_version), str(version))
                package = os.path.join(folder, PLATFORM_FOLDER + ".7z")
                seven_zip(changed, package)
                readme = ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ReadMeFile>\n"
                          "  <packageTime>%s</packageTime>\n  <packageSize>%d</packageSize>\n"
                          "  <packageCrc>%d</packageCrc>\n  <version>%d</version>\n</ReadMeFile>\n"
                          % ("2026-01-01 00:00:00", os.path.getsize(package), crc32_file(package), version))
                write_atomic(os.path.join(folder, "readme.xml"), readme.encode())
                # The server file list: the text asset "FileList" in "filelist.bundle", not XOR-keyed.
                list_src = os.path.join(work, "filelist-%d" % version)
                write_atomic(os.path.join(list_src, "FileList.txt"), list_bytes)
                desc = os.path.join(work, "filelist-%d.json" % version)
                write_atomic(desc, json.dumps({"manifest": "filelist_manifest", "bundles": [
                    {"name": "filelist.bundle", "assets": ["FileList.txt"]}]}).encode())
                bundle_out = os.path.join(work, "filelist-out-%d" % version)
                run([args.bundletool, "build", "--source", list_src, "--description", desc, "--out", bundle_out])
                shutil.copyfile(os.path.join(bundle_out, "filelist.bundle"), os.path.join(folder, "filelist.bundle"))
                res_infos.append((previous_version, version))
            previous = entries
            previous_version = version
        # The update control offers every step; one per step offers the steps up to it, for a
        # server that releases them one at a time.
        write_atomic(os.path.join(out, "server", "update_control.xml"),
                     update_control(client_version, versions[-1][0], res_infos, args.data_addr))
        for index, (version, _overlay) in enumerate(steps):
            write_atomic(os.path.join(out, "server", "update_control_%d.xml" % version),
                         update_control(client_version, version, res_infos[:index + 1], args.data_addr))
        summary = {"pack_version": pack_version, "client_version": client_version,
                   "steps": [v for v, _ in steps], "xor_key_setting": "BundleFileKey"}
        write_atomic(os.path.join(out, "contentpack.json"), json.dumps(summary, indent=1).encode())
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
