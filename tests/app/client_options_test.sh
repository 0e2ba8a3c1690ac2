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
printf '{"Odd\\u009b2JName": 1}' > "$work/c1-control.json"
echo '{"GameId": 1e400}' > "$work/overflow.json"
# Planted in a file's place: a FIFO nobody writes, a link to an endless device, a file above the bound.
mkfifo "$work/fifo.json"
ln -s /dev/zero "$work/zero.json"
head -c 2097152 /dev/zero | tr '\0' ' ' > "$work/big.json"

# expect STATUS MESSAGE -- ARGS...
expect() {
  status="$1"
  message="$2"
  shift 3
  # A run that blocks fails (exit 124) instead of holding the test.
  timeout 60 "$client" "$@" > "$work/out" 2>&1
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
expect 2 "settings file $work/fifo.json is a FIFO, not a regular file" -- $d --config "$work/fifo.json"
expect 2 "settings file $work/zero.json is a character device, not a regular file" -- $d --config "$work/zero.json"
expect 2 "settings file /dev/zero is a character device, not a regular file" -- $d --config /dev/zero
expect 2 "settings file $work/big.json is 2097152 bytes, more than the 1048576 bytes allowed" -- $d --config "$work/big.json"
expect 2 "settings file $work/overflow.json: setting GameId: the number 1e400 is out of range (beyond a 64-bit floating-point number)" -- $d --config "$work/overflow.json"
expect 2 "--report: $work/folder is a folder" -- $d --report "$work/folder"
# Arguments reach the terminal escaped in option errors: no escape, no carriage return, no forged line.
no_control_bytes() {
  if grep -q "$(printf '\033')" "$work/out" || grep -q "^Log: forged" "$work/out" || grep -q "$(printf '\r')" "$work/out"; then
    echo "FAIL: a control byte of an option reached the terminal"
    failures=$((failures + 1))
  fi
}
expect 2 '--\x1B[2Jevil' -- $d "$(printf -- '--\033[2Jevil')"
no_control_bytes
expect 2 '"p_loginPanel/\x1B[2J\x0D\x0ALog: forged"' -- $d --press "$(printf 'p_loginPanel/\033[2J\r\nLog: forged')"
no_control_bytes
# A misspelt name is only a warning: the run goes on (and ends without scripts, so exit 3).
expect 3 "the setting \"ServerAdrUrl\" is not known and is ignored; did you mean \"ServerAddrUrl\"?" -- $d --config "$work/misspelt.json" --frames 2
expect 3 "the setting \"cafile\" is not known and is ignored; did you mean \"CaFile\"?" -- $d --config "$work/misspelt.json" --frames 2
# A name with control bytes reaches the terminal escaped, on one line.
expect 3 'the setting "Bad\x1B[2J\x0D\x0AName" is not known and is ignored' -- $d --config "$work/control-bytes.json" --frames 2
if grep -q "$(printf '\033')" "$work/out"; then
  echo "FAIL: an escape byte of a setting's name reached the terminal"
  failures=$((failures + 1))
fi
# ... and so do the C1 controls (U+009B is a CSI of its own).
expect 3 'the setting "Odd\xC2\x9B2JName" is not known and is ignored' -- $d --config "$work/c1-control.json" --frames 2
if grep -q "$(printf '\302\233')" "$work/out"; then
  echo "FAIL: a C1 control of a setting's name reached the terminal"
  failures=$((failures + 1))
fi
expect 3 "club-client: the scripts never started" -- $d --frames 2
# Nothing was created for the refused runs but the ones that ran.
[ ! -e "$work/none" ] || { echo "FAIL: a refused run created files"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] || exit 1
echo "ok: every bad option and setting is refused with its reason"
