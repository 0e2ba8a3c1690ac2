#!/usr/bin/python3
"""Writes lua/Logic/LoginSchema.lua: the descriptor set of sample_login.proto as a Lua string, so
that the scripts can pb.load it from a code bundle (they cannot read loose files there).

    make_lua_schema.py [--protoc protoc] [--check]

--check compares instead of writing and exits 1 when the committed file is stale.
"""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PROTO = "sample_login.proto"
TARGET = os.path.join(HERE, "..", "lua", "Logic", "LoginSchema.lua")


def descriptor_set(protoc):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "set.pb")
        subprocess.run([protoc, "-I", HERE, "--descriptor_set_out=" + out, PROTO], check=True)
        with open(out, "rb") as f:
            return f.read()


def lua_text(data):
    lines = ["-- Made by proto/make_lua_schema.py from proto/sample_login.proto; do not edit.",
             "-- The descriptor set that LoginProto hands to pb.load.", "return table.concat({"]
    for start in range(0, len(data), 40):
        chunk = "".join("\\%d" % b for b in data[start:start + 40])
        lines.append('  "%s",' % chunk)
    lines.append("})")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--protoc", default="protoc")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    text = lua_text(descriptor_set(args.protoc))
    if args.check:
        with open(TARGET, encoding="utf-8") as f:
            if f.read() != text:
                print("LoginSchema.lua is stale: run content/sample/proto/make_lua_schema.py", file=sys.stderr)
                return 1
        return 0
    tmp = TARGET + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
        f.flush()
        os.fsync(f.fileno())
    os.replace(tmp, TARGET)
    return 0


if __name__ == "__main__":
    sys.exit(main())
