#!/usr/bin/env bash
# lumivex-preview from the command line: pictures where they are asked for,
# messages with their places, exit statuses, and no file written over a form
# or left half-written.
#
#   preview_cli_test.sh PROGRAM WORKDIR
set -uo pipefail
preview="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/forms/sub" "$work/out"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# expect STATUS COMMAND...: runs it, keeping its messages in $work/err.
expect() {
  local want="$1" got
  shift
  "$@" >"$work/outlog" 2>"$work/err"
  got=$?
  [ "$got" -eq "$want" ] || fail "$* exited $got, not $want: $(head -n 3 "$work/err")"
}
is_png() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]; }
png_width() { od -An -tu1 -j16 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }

form() {
  printf 'object F: TForm\r\n  Width = %s\r\n  Height = 100\r\n  object B: TButton\r\n    Caption = %s\r\n  end\r\nend\r\n' "$2" "'OK'" >"$1"
}
form "$work/forms/one.dfm" 200
form "$work/forms/sub/two.lfm" 150
printf 'object F: TForm\r\n  Width = 3\r\n  junk here\r\nend\r\n' >"$work/forms/bad.dfm"

# One form: -o names the picture; --scale multiplies it.
expect 0 "$preview" "$work/forms/one.dfm" -o "$work/out/one.png"
is_png "$work/out/one.png" || fail "-o did not write a PNG picture"
expect 0 "$preview" --scale 2 "$work/forms/one.dfm" -o "$work/out/one2.png"
[ "$(png_width "$work/out/one2.png")" -eq $((2 * $(png_width "$work/out/one.png"))) ] ||
  fail "--scale 2 did not double the width"
# Without -o, the picture goes beside the form.
expect 0 "$preview" "$work/forms/one.dfm"
is_png "$work/forms/one.png" || fail "no picture beside the form"

# A malformed form: its place, status 1, and nothing written; a good one beside it still draws.
expect 1 "$preview" "$work/forms/bad.dfm" "$work/forms/one.dfm" -o "$work/out/two"
grep -q "^$work/forms/bad.dfm:3: error: " "$work/err" || fail "no FORM:LINE: error: $(cat "$work/err")"
[ ! -e "$work/out/two/bad.png" ] || fail "a picture was written for a malformed form"
is_png "$work/out/two/one.png" || fail "the good form beside a bad one was not drawn"
ls "$work/out/two" | grep -qv '\.png$' && fail "a temporary file was left: $(ls "$work/out/two")"

# A missing file, a wrong option, a folder without an output folder.
expect 1 "$preview" "$work/forms/none.dfm"
grep -q "^lumivex-preview: Cannot open file $work/forms/none.dfm" "$work/err" || fail "missing file: $(cat "$work/err")"
expect 2 "$preview" --scale 9 "$work/forms/one.dfm"
grep -q "^lumivex-preview: " "$work/err" || fail "a wrong option: $(cat "$work/err")"
expect 2 "$preview" "$work/forms"
grep -q "^lumivex-preview: more than one form needs --output DIR" "$work/err" || fail "a folder without -o: $(cat "$work/err")"

# Folders: the forms in a folder, with -r those below too; -o DIR takes the pictures, -j
# draws at once.
rm -f "$work/forms/bad.dfm"
expect 0 "$preview" "$work/forms" -o "$work/out/top"
is_png "$work/out/top/one.png" || fail "the folder's form was not drawn"
[ ! -e "$work/out/top/two.png" ] || fail "a form below the folder was drawn without -r"
expect 0 "$preview" -r -j 2 "$work/forms" -o "$work/out/all"
for name in one two; do is_png "$work/out/all/$name.png" || fail "-r drew no $name.png"; done
# Two forms of one name would give one picture: nothing is drawn.
form "$work/forms/sub/one.dfm" 120
expect 1 "$preview" -r "$work/forms" -o "$work/out/clash"
grep -q "would both be drawn to $work/out/clash/one.png" "$work/err" || fail "no clash: $(cat "$work/err")"
[ ! -e "$work/out/clash" ] || fail "pictures were drawn despite the clash"
rm -f "$work/forms/sub/one.dfm"

# The form itself is never written over.
cp "$work/forms/one.dfm" "$work/keep.dfm"
expect 1 "$preview" "$work/forms/one.dfm" -o "$work/forms/one.dfm"
grep -q "^lumivex-preview: the output $work/forms/one.dfm is the form file" "$work/err" || fail "over the form: $(cat "$work/err")"
cmp -s "$work/forms/one.dfm" "$work/keep.dfm" || fail "the form was written over"

expect 0 "$preview" --version
grep -q '^lumivex-preview [0-9]' "$work/outlog" || fail "--version: $(cat "$work/outlog")"

[ "$failures" -eq 0 ] && echo "preview command line: all cases hold"
[ "$failures" -eq 0 ]
