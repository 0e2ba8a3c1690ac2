#!/usr/bin/python3
"""Generates the configuration records from config/schema/records.json.

Writes, into the output folder:
  Records.proto     the proto2 contract of every record; protoc turns it into the C++ record classes
  RecordTables.cpp  the field tables (declaration order, XML names and kinds, flags) and the value
                    names of every enumeration, which the text form, the XML form and the registry read

Usage: generate_records.py SCHEMA_JSON OUTPUT_DIR
"""
import json
import os
import re
import sys

SCALARS = {"int32", "uint32", "int64", "uint64", "float", "double", "bool", "string"}

# Members of a generated message class and of the functions generated beside a nested enum. An
# enumeration is wrapped in a message, so its values become constants of that class: a value with
# one of these names would not compile and gets a trailing underscore in the proto (its own name
# stays in the tables, which the text and XML forms use).
WRAPPER_MEMBERS = {
    "Value", "Value_IsValid", "Value_MIN", "Value_MAX", "Value_ARRAYSIZE", "Value_descriptor",
    "Value_Name", "Value_Parse", "IsValid", "Name", "Parse", "descriptor", "GetDescriptor",
    "GetReflection", "default_instance", "internal_default_instance", "kIndexInFileMessages",
    "swap", "Swap", "UnsafeArenaSwap", "InternalSwap", "New", "CopyFrom", "MergeFrom", "MergeImpl",
    "Clear", "IsInitialized", "ByteSizeLong", "GetCachedSize", "SetCachedSize", "SharedCtor",
    "SharedDtor", "FullMessageName", "GetMetadata", "GetClassData", "unknown_fields",
    "mutable_unknown_fields", "InternalArenaConstructable_", "DestructorSkippable_", "_impl_",
    "_class_data_", "_internal_metadata_", "_InternalParse", "_InternalSerialize",
}
# Macros of the C and POSIX headers that would swallow an identifier.
MACROS = {"EOF", "NULL", "TRUE", "FALSE", "DOMAIN", "OVERFLOW", "UNDERFLOW", "linux", "unix",
          "major", "minor", "makedev", "errno", "stdin", "stdout", "stderr", "assert", "BUFSIZ"}
# Keywords newer than protoc's own list (it escapes the older ones in C++ by itself).
NEW_KEYWORDS = {"requires", "concept", "co_await", "co_return", "co_yield", "char8_t", "consteval",
                "constinit"}


class SchemaError(Exception):
    pass


def identifier(name, reserved=()):
    """The proto/C++ spelling of a name: unchanged unless it is no valid identifier there."""
    out = re.sub(r"[^A-Za-z0-9_]", "_", name)
    if not out or out[0].isdigit():
        out = "_" + out
    while out in reserved or out in MACROS or out in NEW_KEYWORDS:
        out += "_"
    return out


def load(path):
    with open(path, encoding="utf-8") as f:
        schema = json.load(f)
    if schema.get("format") != 1:
        raise SchemaError("unsupported schema format")
    records = schema["records"]
    enums = schema["enums"]
    names = [r["name"] for r in records] + [e["name"] for e in enums]
    if len(set(names)) != len(names):
        raise SchemaError("a record or enumeration name is given twice")
    record_by_name = {r["name"]: r for r in records}
    enum_by_name = {e["name"]: e for e in enums}
    for e in enums:
        if not e["values"]:
            raise SchemaError(f"enumeration {e['name']} has no values")
        seen_names, seen_numbers = set(), set()
        for v in e["values"]:
            if v["name"] in seen_names or v["number"] in seen_numbers:
                raise SchemaError(f"enumeration {e['name']}: value {v['name']} given twice")
            seen_names.add(v["name"])
            seen_numbers.add(v["number"])
            v["proto"] = identifier(v["name"], WRAPPER_MEMBERS)
    for r in records:
        r["proto"] = identifier(r["name"])
        tags, lowered = set(), set()
        for f in r["fields"]:
            t = f["type"]
            if t not in SCALARS and t not in record_by_name and t not in enum_by_name:
                raise SchemaError(f"{r['name']}.{f['name']}: unknown type {t}")
            if not 1 <= f["tag"] <= 536870911 or 19000 <= f["tag"] <= 19999 or f["tag"] in tags:
                raise SchemaError(f"{r['name']}.{f['name']}: bad or repeated tag {f['tag']}")
            tags.add(f["tag"])
            f["proto"] = identifier(f["name"])
            # protoc lower-cases field names for the C++ accessors
            if f["proto"].lower() in lowered:
                raise SchemaError(f"{r['name']}.{f['name']}: C++ accessor clashes with another field")
            lowered.add(f["proto"].lower())
            if f["xml"] is not None and f["xml"]["kind"] not in ("attribute", "element"):
                raise SchemaError(f"{r['name']}.{f['name']}: bad XML kind")
            if t in enum_by_name:
                e = enum_by_name[t]
                if "default" in f:
                    match = [v for v in e["values"] if v["name"] == f["default"]]
                    if not match:
                        raise SchemaError(f"{r['name']}.{f['name']}: default {f['default']} is no value of {t}")
                    f["enum_default"] = match[0]
                else:
                    # proto2 would take the first declared value; the unset value is the number 0
                    zero = [v for v in e["values"] if v["number"] == 0]
                    if not zero:
                        raise SchemaError(f"{r['name']}.{f['name']}: {t} has no value 0 and the field no default")
                    f["enum_default"] = zero[0]
    return schema, record_by_name, enum_by_name


def proto_default(f, record_by_name, enum_by_name):
    if f["list"] or f["type"] in record_by_name:
        return None
    if f["type"] in enum_by_name:
        return f["enum_default"]["proto"]
    if "default" not in f:
        return None
    v = f["default"]
    if f["type"] == "bool":
        return "true" if v else "false"
    if f["type"] == "string":
        return json.dumps(v)
    return repr(v) if isinstance(v, float) else str(v)


def write_proto(schema, record_by_name, enum_by_name, out):
    lines = [
        "// Generated from config/schema/records.json by config/records/generate_records.py. Do not edit.",
        'syntax = "proto2";',
        f"package {schema['package']};",
        "",
        "// Records are decoded once per table read and cached, so small generated code (reflection-based",
        "// parsing) is worth more than parsing speed: it keeps the build of the whole family short.",
        "option optimize_for = CODE_SIZE;",
        "",
        "// Each enumeration sits in a message of its own name, so that equal value names of two",
        "// enumerations do not clash; the enumeration itself is <Name>.Value.",
    ]
    for e in schema["enums"]:
        lines.append(f"message {e['name']} {{")
        lines.append("  enum Value {")
        for v in e["values"]:
            lines.append(f"    {v['proto']} = {v['number']};")
        lines.append("  }")
        lines.append("}")
    lines.append("")
    for r in schema["records"]:
        lines.append(f"message {r['proto']} {{")
        for f in r["fields"]:
            t = f["type"]
            if t in record_by_name:
                ptype = record_by_name[t]["proto"]
            elif t in enum_by_name:
                ptype = f"{t}.Value"
            else:
                ptype = t
            label = "repeated" if f["list"] else "optional"
            d = proto_default(f, record_by_name, enum_by_name)
            opt = f" [default = {d}]" if d is not None else ""
            lines.append(f"  {label} {ptype} {f['proto']} = {f['tag']}{opt};")
        lines.append("}")
    out.write("\n".join(lines) + "\n")


def cxx_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_tables(schema, record_by_name, enum_by_name, out):
    ns = schema["package"].replace(".", "::")
    w = out.write
    w("// Generated from config/schema/records.json by config/records/generate_records.py. Do not edit.\n")
    w('#include "config/records/RecordTables.h"\n\n')
    w('#include "config/records/Records.pb.h"\n\n')
    w("namespace club::record_tables {\nnamespace {\n\n")
    w("using Xml = RecordXmlKind;\n\n")
    for i, e in enumerate(schema["enums"]):
        w(f"constexpr RecordEnumValueInfo kEnum{i}[] = {{\n")
        for v in e["values"]:
            w(f"    {{{v['number']}, {cxx_string(v['name'])}}},\n")
        w("};\n")
    w("\n")
    for i, r in enumerate(schema["records"]):
        if not r["fields"]:
            continue
        w(f"constexpr RecordFieldInfo kFields{i}[] = {{\n")
        for f in r["fields"]:
            if f["xml"] is None:
                xml = "Xml::None, {}"
            else:
                xml = f"Xml::{f['xml']['kind'].capitalize()}, {cxx_string(f['xml']['name'])}"
            w(f"    {{{cxx_string(f['name'])}, {f['tag']}, {xml}}},\n")
        w("};\n")
    w("\n")
    w("constexpr RecordEnumInfo kEnums[] = {\n")
    for i, e in enumerate(schema["enums"]):
        w(f"    {{{cxx_string(e['name'])}, kEnum{i}, &::{ns}::{e['name']}_Value_descriptor}},\n")
    w("};\n\n")
    w("constexpr RecordTypeInfo kRecords[] = {\n")
    for i, r in enumerate(schema["records"]):
        fields = f"kFields{i}" if r["fields"] else "{}"
        flags = ", ".join([
            "true" if r["xml_form"] else "false",
            "true" if r["text_form"] else "false",
            "true" if r["unknown_fields"] == "keep" else "false",
            "true" if r["presence"] == "implicit" else "false",
        ])
        w(f"    {{{cxx_string(r['name'])}, {flags}, {fields},\n"
          f"     []() -> const google::protobuf::Message& {{ return ::{ns}::{r['proto']}::default_instance(); }}}},\n")
    w("};\n\n")
    w("}  // namespace\n\n")
    w("std::span<const RecordTypeInfo> Records() { return kRecords; }\n")
    w("std::span<const RecordEnumInfo> Enums() { return kEnums; }\n\n")
    w("}  // namespace club::record_tables\n")


def write_file(path, fill):
    tmp = f"{path}.{os.getpid()}.tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        fill(f)
    os.replace(tmp, path)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        schema, record_by_name, enum_by_name = load(argv[1])
    except (SchemaError, KeyError, ValueError) as e:
        print(f"{argv[1]}: {e}", file=sys.stderr)
        return 1
    os.makedirs(argv[2], exist_ok=True)
    write_file(os.path.join(argv[2], "Records.proto"),
                     lambda o: write_proto(schema, record_by_name, enum_by_name, o))
    write_file(os.path.join(argv[2], "RecordTables.cpp"),
                     lambda o: write_tables(schema, record_by_name, enum_by_name, o))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
