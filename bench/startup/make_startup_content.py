#!/usr/bin/python3
"""Makes the sample content at SCALE times its size for the start-up benchmark, and packs it with
the content tools: SCALE times the lobby panel's objects (copies of its plain image and text
leaves), SCALE times the asset bundles (each extra bundle holds one small sprite), and SCALE
times the rows of every sheet table. Also writes the login reply the devserver sends.

    make_startup_content.py --build BUILD_DIR --scale N --out DIR

Output: DIR/content (contentpack's output: packaged/ and server/), DIR/login_response.bin.
Exits 0, or 2 with one line on stderr.
"""
import argparse
import copy
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SAMPLE = os.path.join(ROOT, "content", "sample")
SETTINGS = os.path.join(ROOT, "config", "dev-settings.json")
LOBBY = "assets/Assets/Arts/ui/panel/p_lobbyPanel.prefab"
FILL_SPRITE = "assets/Assets/Arts/ui/sprite/mask_dark.png"
PLAIN_COMPONENTS = {"engine.RectTransform", "engine.UI.Image", "engine.UI.Text"}


def count_objects(node):
    return 1 + sum(count_objects(child) for child in node.get("children", []))


def grow_lobby(path, scale):
    with open(path, encoding="utf-8") as f:
        prefab = json.load(f)
    root = prefab["root"]
    leaves = [child for child in root["children"]
              if not child.get("children") and {c["type"] for c in child["components"]} <= PLAIN_COMPONENTS]
    if not leaves:
        raise SystemExit("the lobby panel has no plain leaf to copy")
    for index in range((scale - 1) * count_objects(root)):
        filler = copy.deepcopy(leaves[index % len(leaves)])
        filler["name"] = "fill%d_%s" % (index, filler["name"])
        root["children"].append(filler)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(prefab, f, indent=1)


def grow_bundles(content, scale):
    path = os.path.join(content, "bundles.json")
    with open(path, encoding="utf-8") as f:
        build = json.load(f)
    folder = os.path.join(content, "assets", "Assets", "Arts", "fill")
    os.makedirs(folder, exist_ok=True)
    sprite = os.path.join(content, FILL_SPRITE)
    for index in range((scale - 1) * len(build["bundles"])):
        name = "fill_%d.png" % index
        shutil.copyfile(sprite, os.path.join(folder, name))
        shutil.copyfile(sprite + ".import.json", os.path.join(folder, name + ".import.json"))
        build["bundles"].append({"name": "fill/fill_%d.bundle" % index, "assets": ["Assets/Arts/fill/" + name]})
    with open(path, "w", encoding="utf-8") as f:
        json.dump(build, f, indent=1)


def filler_entry(entry, copy_index, text_keys):
    """A copy of a sheet row under a key of its own (the row's text names its key as its id)."""
    key = entry["key"]
    if text_keys:
        new_key = "fill%d_%s" % (copy_index, key)
        text = entry["text"].replace('id: "%s"' % key, 'id: "%s"' % new_key, 1)
    else:
        new_key = key + 1000000 * copy_index
        text = entry["text"].replace("id: %d" % key, "id: %d" % new_key, 1)
    return dict(entry, key=new_key, text=text)


def grow_tables(content, scale):
    tables = os.path.join(content, "tables")
    for name in sorted(os.listdir(tables)):
        path = os.path.join(tables, name)
        with open(path, encoding="utf-8") as f:
            table = json.load(f)
        if table.get("kind") != "sheet":
            continue
        for sheet in table["sheets"]:
            rows = list(sheet["entries"])
            for copy_index in range(1, scale):
                sheet["entries"] += [filler_entry(e, copy_index, sheet["keys"] == "text") for e in rows]
        with open(path, "w", encoding="utf-8") as f:
            json.dump(table, f, indent=1)


def run(cmd, **kw):
    result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)
    if result.returncode != 0:
        raise SystemExit("%s failed: %s" % (os.path.basename(cmd[0]), result.stderr.decode(errors="replace")[-500:]))
    return result.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--scale", type=int, required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    if args.scale < 1:
        raise SystemExit("--scale must be 1 or more")
    out = os.path.abspath(args.out)
    source = os.path.join(out, "source")
    shutil.rmtree(source, ignore_errors=True)
    shutil.copytree(SAMPLE, source, ignore=shutil.ignore_patterns("steps"))
    grow_lobby(os.path.join(source, LOBBY), args.scale)
    grow_bundles(source, args.scale)
    grow_tables(source, args.scale)
    run(["/usr/bin/python3", os.path.join(ROOT, "tools", "contentpack", "contentpack.py"), "--config", SETTINGS,
         "--content", source, "--out", os.path.join(out, "content"),
         "--bundletool", os.path.join(args.build, "tools", "bundletool", "bundletool"),
         "--tablepack", os.path.join(args.build, "tools", "tablepack", "tablepack")])
    reply = ('code: 0 player_name: "Ada Lovelace" player_id: 1001 coins: 2500 club_name: "Queen\'s Table"\n')
    payload = run(["protoc", "-I", os.path.join(SAMPLE, "proto"), "--encode=sample.LoginResponse",
                   "sample_login.proto"], input=reply.encode())
    with open(os.path.join(out, "login_response.bin"), "wb") as f:
        f.write(payload)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except SystemExit as stop:
        if isinstance(stop.code, str):
            print("make_startup_content: " + stop.code, file=sys.stderr)
            sys.exit(2)
        raise
