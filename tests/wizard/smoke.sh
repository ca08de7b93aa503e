#!/usr/bin/env bash
# Smoke test of the wizard in a real X server: starts Xvfb, drives the program by key presses
# through the sample form to the output page and a save, and takes a screenshot of each page.
#
#   smoke.sh BIN_DIR EXAMPLES_DIR SCREENSHOT_DIR
#
# Exits 77 (skipped) when Xvfb, xdotool, xprop or ImageMagick's import or identify is missing.
set -euo pipefail

bin_dir=$(cd "$1" && pwd)
examples=$2
shots=$3

for tool in Xvfb xdotool xprop import identify; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/setup installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The program runs from a folder of its own, where it keeps its settings file.
cp "$bin_dir/lumivex" "$work/lumivex"
cp "$examples/about.dfm" "$examples/about.pas" "$work/"
mkdir -p "$shots" "$work/cli"
# What the toolkit keeps of its own (the file dialog's folders) stays in the scratch folder.
export XDG_CONFIG_HOME="$work/config"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
export QT_QPA_PLATFORM=xcb

(cd "$work" && exec ./lumivex) >"$work/lumivex.log" 2>&1 &
app_pid=$!

window=$(timeout 20 xdotool search --sync --name '^Lumivex Wizard$' | head -1) ||
  fail "the window did not appear: $(cat "$work/lumivex.log")"

settle() { sleep "${1:-0.6}"; }
focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }
shot() { import -window "$window" "$shots/$1.png"; }
key() {
  focus "$window"
  xdotool key --delay 50 "$@"
  settle
}
# The newest top-level window with this title.
wait_window() { timeout 10 xdotool search --sync --name "$1" | tail -1; }

settle 1
shot 1-welcome

# The window names its buttons for the window manager: no maximise (functions without
# MWM_FUNC_ALL 0x1 and MWM_FUNC_MAXIMIZE 0x10).
hints=$(xprop -id "$window" _MOTIF_WM_HINTS) || fail "no window manager hints"
functions=$(echo "$hints" | sed -n 's/.*= *[^,]*, *\([^,]*\),.*/\1/p')
[ -n "$functions" ] && (((functions & 0x11) == 0)) ||
  fail "the window offers a maximise button: $hints"

# Help opens beside the wizard, its top edge level with the wizard's.
key alt+h
help=$(wait_window '^Lumivex Help$') || fail "no help window"
settle
eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^/W_/')"
eval "$(xdotool getwindowgeometry --shell "$help" | sed 's/^/H_/')"
[ "$H_X" -eq $((W_X + W_WIDTH + 8)) ] && [ "$H_Y" -eq "$W_Y" ] ||
  fail "the help window is not beside the wizard: $H_X,$H_Y beside $W_X,$W_Y ${W_WIDTH}x$W_HEIGHT"
focus "$help"
xdotool key Escape
settle

key Return
xdotool type --delay 10 "about.dfm"  # relative to the program's working folder
settle
shot 2-file
key Return
shot 3-form-text
# The sample form's text (50 lines, all narrower than the list) is longer than the list's 12
# rows: the vertical bar stands at the list's right edge, where the list's white would be.
bar=$(identify -format '%[fx:mean]' "$shots/3-form-text.png[12x160+407+36]")
awk -v mean="$bar" 'BEGIN { exit !(mean < 0.97) }' ||
  fail "no vertical bar beside the form's text (mean brightness $bar)"
key alt+o
shot 5-options
key alt+v
shot 6-lists
key Escape
key Escape

# Next converts: the class-name input box takes the proposed name.
focus "$window"
xdotool key Return

input=$(wait_window '^Class Name$') || fail "no class-name input box"
settle
focus "$input"
xdotool key Return
settle 1
shot 4-unit

# Save: the dialog starts in the form's folder (the program's) and proposes aboutUnit.pas.
key alt+s
dialog=$(wait_window '^Save As$|^Save File$|Save') || fail "no save dialog"
settle
focus "$dialog"
xdotool key Return
for _ in $(seq 50); do
  [ -s "$work/aboutUnit.pas" ] && break
  sleep 0.1
done
[ -s "$work/aboutUnit.pas" ] || fail "the unit was not saved as proposed: $(cat "$work/lumivex.log")"

# Finish ends the program without a question, writing the settings file.
key Escape
for _ in $(seq 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then fail "the program did not end on Finish"; fi
app_pid=""
[ -s "$work/formswap.dat" ] || fail "no settings file written at exit"
grep -qxF "$work/about.dfm" "$work/recent-forms.dat" ||
  fail "the form loaded is not among the recent forms beside the settings file"

(cd "$work" && "$bin_dir/lumivex-convert" -o cli/aboutUnit.pas about.dfm)
cmp "$work/aboutUnit.pas" "$work/cli/aboutUnit.pas" ||
  fail "the saved unit differs from lumivex-convert -o"

# Started with a form file, three Enters reach the class-name box of its conversion; Cancel
# there takes the proposed name; a class in no list brings the Add Component question (Esc:
# Don't Add); Finish asks to save (Esc: No) before the program ends.
sed 's/TMemo/TRichMemo/' "$work/about.dfm" >"$work/custom.dfm"
cp "$work/about.pas" "$work/custom.pas"
(cd "$work" && exec ./lumivex custom.dfm) >"$work/lumivex.log" 2>&1 &
app_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Lumivex Wizard$' | head -1) ||
  fail "the window did not appear: $(cat "$work/lumivex.log")"
settle 1
key Return Return Return
input=$(wait_window '^Class Name$') || fail "no class-name input box with FORM given"
focus "$input"
xdotool key Escape
add=$(wait_window '^Add Component$') || fail "no Add Component question"
settle
import -window "$add" "$shots/7-add-component.png"
focus "$add"
xdotool key Escape
settle 1
key Escape
question=$(wait_window '^Confirm$') || fail "no save question on Finish"
focus "$question"
xdotool key Escape
for _ in $(seq 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then fail "the program did not end after the save question"; fi
app_pid=""
echo "passed; screenshots in $shots"
