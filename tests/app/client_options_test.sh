#!/bin/sh
# Bad options and settings of club-client, each with its exit status and the message it prints:
# client_options_test.sh CLIENT
set -u
client="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
mkdir -p "$work/folder"
printf '{\n  "GameId": 7,\n  "SocketHost" 5\n}\n' > "$work/broken.json"
echo '{"CaFile": 5}' > "$work/ca-number.json"
echo "{\"CaFile\": \"$work/no-such.pem\"}" > "$work/ca-missing.json"
echo '{"PackagedFilesDir": true}' > "$work/packaged-bool.json"
echo '{"SocketPort": "8101"}' > "$work/port-text.json"
echo '{"GameId": 123456789012345678901234}' > "$work/wide.json"
echo '{"ServerAdrUrl": "https://127.0.0.1:1/x", "cafile": "x"}' > "$work/misspelt.json"
printf '{"Bad\\u001b[2J\\r\\nName": 1}' > "$work/control-bytes.json"

# expect STATUS MESSAGE -- ARGS...
expect() {
  status="$1"
  message="$2"
  shift 3
  "$client" "$@" > "$work/out" 2>&1
  rc=$?
  if [ "$rc" -ne "$status" ] || ! grep -qF -- "$message" "$work/out"; then
    echo "FAIL: club-client $* -> exit $rc (want $status), want the message: $message"
    sed 's/^/    /' "$work/out" | head -20
    failures=$((failures + 1))
  fi
}

d="--data-dir $work/data"
expect 2 "--seconds: must be a number of seconds, 0 or more, not \"nan\"" -- $d --seconds nan
expect 2 "--seconds: must be a number of seconds, 0 or more, not \"-1\"" -- $d --seconds -1
expect 2 "--seconds: must be a number of seconds, 0 or more, not \"inf\"" -- $d --seconds inf
expect 2 "--fps: must be a whole number of frames per second from 1 to 1000, not 0" -- $d --fps 0
expect 2 "--fps: must be a whole number of frames per second from 1 to 1000, not \"2.5\"" -- $d --fps 2.5
expect 2 "--frames: must be a whole number of frames from 0 up (\"99999999999999999999\" is out of range)" -- $d --frames 99999999999999999999
expect 2 "--frames may be given only once" -- $d --frames 1 --frames 2
expect 2 "--data-dir: must name a folder; an empty value is refused" -- --data-dir "" --frames 1
expect 2 "--quit-after takes NAME:SECONDS" -- $d --quit-after p_lobbyPanel
expect 2 "--quit-after takes NAME:SECONDS" -- $d --quit-after p_lobbyPanel:-2
expect 2 "--scroll takes NAME:PIXELS" -- $d --scroll listTables:far
expect 2 "--scroll may be given only once" -- $d --scroll a:1 --scroll b:2
expect 2 "--press takes PATH or PATH:SECONDS" -- $d --press p_lobbyPanel/btnGuide:soon
expect 2 "--shot takes NAME:SECONDS:FILE" -- $d --shot guideMask:1
expect 2 "--shot takes NAME:SECONDS:FILE" -- $d --shot guideMask:-1:guide.png
expect 2 "--shot: the folder $work/none does not exist" -- $d --shot "guideMask:1:$work/none/g.png"
expect 2 "--drag takes NAME:DX,DY" -- $d --drag news:-300
expect 2 "--drag takes NAME:DX,DY" -- $d --drag news:left,0
expect 2 "--report: the folder $work/none does not exist" -- $d --report "$work/none/r.json"
expect 2 "--screenshot: $work/folder is a folder" -- $d --screenshot "$work/folder"
expect 2 "--dump-scene: the folder $work/none does not exist" -- $d --dump-scene "$work/none/s.json"
expect 2 "--quit-screenshot: the folder $work/none does not exist" -- $d --quit-screenshot "$work/none/q.png"
expect 2 "settings file $work/folder is a folder, not a file" -- $d --config "$work/folder"
expect 2 "cannot open settings file $work/none.json" -- $d --config "$work/none.json"
expect 2 "is not valid JSON at line 3, column 16" -- $d --config "$work/broken.json"
expect 2 "setting CaFile must be the path of a file" -- $d --config "$work/ca-number.json"
expect 2 "setting CaFile: no readable file $work/no-such.pem" -- $d --config "$work/ca-missing.json"
expect 2 "setting PackagedFilesDir must be a text" -- $d --config "$work/packaged-bool.json"
expect 2 "setting SocketPort must be a whole number" -- $d --config "$work/port-text.json"
expect 2 "setting GameId: the whole number 123456789012345678901234 is out of range (beyond 64 bits)" -- $d --config "$work/wide.json"
expect 2 "unknown option or stray argument" -- $d --no-such-option
# A misspelt name is only a warning: the run goes on (and ends without scripts, so exit 3).
expect 3 "the setting \"ServerAdrUrl\" is not known and is ignored; did you mean \"ServerAddrUrl\"?" -- $d --config "$work/misspelt.json" --frames 2
expect 3 "the setting \"cafile\" is not known and is ignored; did you mean \"CaFile\"?" -- $d --config "$work/misspelt.json" --frames 2
# A name with control bytes reaches the terminal escaped, on one line.
expect 3 'the setting "Bad\x1B[2J\x0D\x0AName" is not known and is ignored' -- $d --config "$work/control-bytes.json" --frames 2
if grep -q "$(printf '\033')" "$work/out"; then
  echo "FAIL: an escape byte of a setting's name reached the terminal"
  failures=$((failures + 1))
fi
expect 3 "club-client: the scripts never started" -- $d --frames 2
# Nothing was created for the refused runs but the ones that ran.
[ ! -e "$work/none" ] || { echo "FAIL: a refused run created files"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] || exit 1
echo "ok: every bad option and setting is refused with its reason"
