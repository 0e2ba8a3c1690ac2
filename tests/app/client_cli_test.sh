#!/bin/sh
# Checks one behaviour of the club-client command line: client_cli_test.sh CLIENT CASE
set -u
client="$1"
case_name="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/out" 2>/dev/null; exit 1; }

case "$case_name" in
  help)
    "$client" --help > "$work/out" 2>&1 || fail "exit $?"
    grep -q -- "--data-dir" "$work/out" || fail "no option list"
    # Units and defaults, and the settings that point the client at a server.
    for text in "default 60" "no frame limit" "no time limit" "seconds of real time" ServerAddrUrl CaFile \
        PackagedFilesDir CryptoKey CryptoIV; do
      grep -qF -- "$text" "$work/out" || fail "--help does not tell: $text"
    done
    # The README's option list is the one --help shows.
    readme="$(dirname "$0")/../../README.md"
    options=$(grep -oE '^ +--[a-z-]+' "$work/out" | tr -d ' ' | sort -u)
    [ -n "$options" ] || fail "no options found in --help"
    for option in $options; do
      [ "$option" = --help ] && continue
      grep -qF -- "| \`$option" "$readme" || fail "README.md does not list $option"
    done
    listed=$(grep -oE '^\| `--[a-z-]+' "$readme" | tr -d '|` ' | sort -u)
    for option in $listed; do
      echo "$options" | grep -qx -- "$option" || fail "README.md lists $option, which --help does not show"
    done
    ;;
  frames)
    # No server and no content: the limit ends the run before any script ran, which is a failure.
    "$client" --data-dir "$work/data" --frames 20 --fps 500 > "$work/out" 2>&1
    rc=$?
    [ "$rc" -eq 3 ] || fail "exit $rc, not 3"
    grep -q "quit after 20 frames" "$work/out" || fail "frame count"
    grep -q "club-client: the scripts never started" "$work/out" || fail "no reason for the failed run"
    [ -d "$work/data" ] || fail "data folder not created"
    ;;
  unknown_option)
    "$client" --no-such-option > "$work/out" 2>&1
    rc=$?
    [ "$rc" -eq 2 ] || fail "exit $rc, not 2"
    grep -q "usage: club-client" "$work/out" || fail "no usage line"
    ;;
  bad_config)
    echo '[1, 2]' > "$work/c.json"
    "$client" --data-dir "$work" --config "$work/c.json" > "$work/out" 2>&1
    rc=$?
    [ "$rc" -eq 2 ] || fail "exit $rc, not 2"
    grep -q "must hold a JSON object" "$work/out" || fail "no reason given"
    ;;
  good_config)
    # Accepted: the run goes to its limit (one frame, too short for the scripts: exit 3, not 2).
    echo '{"GameId": 7}' > "$work/c.json"
    "$client" --data-dir "$work" --config "$work/c.json" --frames 1 > "$work/out" 2>&1
    rc=$?
    [ "$rc" -eq 3 ] || fail "exit $rc, not 3"
    grep -q "quit after 1 frames" "$work/out" || fail "the run did not go on"
    if grep -q "warning" "$work/out"; then fail "a known setting was warned about"; fi
    ;;
  lua_file_mode)
    # File mode: "Main.lua" comes from the "lua" folder of the bundle data path under the data folder.
    lua="$work/data/androidBundle/androidBundle/lua"
    mkdir -p "$lua/Logic"
    printf 'require "Logic/Game"\nfunction Main() engine.Debug.Log("Main ran: " .. Game.name) end\n' > "$lua/Main.lua"
    printf 'Game = {name = "from file"}\n' > "$lua/Logic/Game.lua"
    echo '{"LuaBundleMode": false}' > "$work/c.json"
    "$client" --data-dir "$work/data" --config "$work/c.json" --frames 120 --fps 500 --no-update > "$work/out" 2>&1 || fail "exit $?"
    grep -q "Main ran: from file" "$work/out" || fail "Main.lua did not run"
    grep -q "Register lua type cost time: " "$work/out" || fail "no registration time"
    ;;
  lua_bundle_mode)
    # Bundle mode without a bundle list: no code, the missing "Main.lua" is a warning and the app
    # goes on to its limit, then exits non-zero since its scripts never started.
    "$client" --data-dir "$work/data" --frames 10 --no-update > "$work/out" 2>&1
    rc=$?
    [ "$rc" -eq 3 ] || fail "exit $rc, not 3"
    grep -q "cannot open Main.lua" "$work/out" || fail "no warning for the missing Main.lua"
    grep -q "quit after 10 frames" "$work/out" || fail "the app did not go on"
    grep -q "club-client: the scripts never started" "$work/out" || fail "no reason for the failed run"
    ;;
  outputs)
    # The output options on what is not a regular file: a FIFO and /dev/null are written in place, a
    # link keeps its place and its target gets the output; none is renamed over. A run without
    # content ends without scripts (exit 3) after writing them.
    mkfifo "$work/report.fifo"
    cat "$work/report.fifo" > "$work/report.got" &
    reader=$!
    : > "$work/shot.png"
    ln -s "$work/shot.png" "$work/shot.link"
    timeout 60 "$client" --data-dir "$work/data" --frames 2 --fps 500 --no-update --report "$work/report.fifo" \
        --dump-scene /dev/null --screenshot "$work/shot.link" > "$work/out" 2>&1
    rc=$?
    wait "$reader"
    [ "$rc" -eq 3 ] || fail "exit $rc, not 3"
    [ -p "$work/report.fifo" ] || fail "the FIFO was replaced"
    grep -q '"frames"' "$work/report.got" || fail "the report did not come through the FIFO"
    [ -c /dev/null ] || fail "/dev/null is no longer a device"
    [ -L "$work/shot.link" ] || fail "the link was replaced"
    [ "$(head -c 4 "$work/shot.png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "the link's target holds no PNG"
    ls "$work" | grep -q "tmp-" && fail "a temporary file was left"
    # A FIFO that nobody reads is refused at once with its reason, never waited for.
    timeout 60 "$client" --data-dir "$work/data" --frames 2 --fps 500 --no-update --dump-scene "$work/report.fifo" \
        > "$work/out" 2>&1
    rc=$?
    [ "$rc" -eq 1 ] || fail "exit $rc, not 1"
    grep -q "club-client: cannot write the scene dump $work/report.fifo: cannot write $work/report.fifo: it is a FIFO that nobody reads" \
        "$work/out" || fail "no reason for the refused FIFO"
    [ -p "$work/report.fifo" ] || fail "the FIFO was replaced"
    ;;
  sigint|sigterm)
    "$client" --data-dir "$work" --seconds 30 > "$work/out" 2>&1 &
    pid=$!
    # The handlers are in place once the start-up line is out.
    tries=0
    until grep -q "data folder" "$work/out" 2>/dev/null; do
      tries=$((tries + 1))
      [ "$tries" -lt 200 ] || fail "no start-up line"
      sleep 0.05
    done
    sleep 0.1
    if [ "$case_name" = sigint ]; then kill -INT "$pid"; else kill -TERM "$pid"; fi
    wait "$pid"
    rc=$?
    [ "$rc" -eq 0 ] || fail "exit $rc, not 0"
    grep -q "quit after [0-9]* frames" "$work/out" || fail "no orderly quit"
    ;;
  *) fail "unknown case $case_name" ;;
esac
echo "ok: $case_name"
