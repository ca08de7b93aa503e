#!/usr/bin/env bash
# Proof by a compiler: converts every form of forms/, compiles each generated
# unit with Free Pascal against the LCL, then builds each form twice under
# Xvfb, by the generated unit and by the LCL's own reader from the form file,
# and compares the two dumps (differences.tsv lists what may differ). The
# binary resource of each form must give the same unit and the same form.
#
#   run.sh CONVERTER WORKDIR [FIXTURE...]
#
# Exits 0 when every case holds, 1 when one fails, 77 when the stage cannot
# run here (no compiler, no LCL, no X server), saying why.
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
convert="$1"
work="$2"
shift 2

skip() {
  echo "SKIPPED: $*"
  exit 77
}

command -v fpc >/dev/null || skip "no Free Pascal compiler (fpc); scripts/setup installs it"
target="$(fpc -iTP)-$(fpc -iTO)"
lcl=""
for dir in /usr/lib/lazarus/*/; do
  if [ -f "$dir/lcl/units/$target/gtk2/interfaces.ppu" ]; then lcl="${dir%/}"; fi
done
[ -n "$lcl" ] || skip "no LCL units for gtk2 under /usr/lib/lazarus (packages lcl-units-2.2 lcl-gtk2-2.2)"
command -v Xvfb >/dev/null || skip "no X server to run the forms in (package xvfb)"
[ -x "$convert" ] || { echo "FAIL: no converter at $convert"; exit 1; }

rm -rf "$work"
mkdir -p "$work/units" "$work/dumps"

fpc_flags=(-Mdelphi -vewn -l- -Sh
  "-Fu$lcl/lcl/units/$target/gtk2" "-Fu$lcl/lcl/units/$target"
  "-Fu$lcl/components/lazutils/lib/$target" "-Fu$here/stubs" "-Fu$here"
  "-FU$work/units" -dLCL -dLCLgtk2)

# Expected failures: fixture, stage (convert, compile, run), reason.
declare -A expected
while IFS=$'\t' read -r fixture stage reason; do
  case "$fixture" in '' | '#'*) continue ;; esac
  expected["$fixture:$stage"]="$reason"
done <"$here/expected.tsv"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A step of a case failed: a failure marked in expected.tsv is reported and
# passes; any other fails the stage.
failed_step() {
  local fixture="$1" stage="$2"
  local reason="${expected[$fixture:$stage]:-}"
  if [ -n "$reason" ]; then
    echo "expected failure: $fixture ($stage): $reason"
  else
    fail "$fixture: $stage"
  fi
}

# A step of a case passed: if it is marked as failing, the mark is stale.
passed_step() {
  local fixture="$1" stage="$2"
  local reason="${expected[$fixture:$stage]:-}"
  if [ -n "$reason" ]; then
    fail "$fixture: $stage succeeds now, though marked as failing ($reason); remove its row from expected.tsv"
  fi
}

# fpc's messages, each error followed by the line of the unit it names.
show_errors() {
  local log="$1"
  grep -E '(Error|Fatal):' "$log" | head -n 20 | while IFS= read -r message; do
    echo "    $message"
    if [[ "$message" =~ ^([^\(]+)\(([0-9]+),[0-9]+\) ]]; then
      local file="${BASH_REMATCH[1]}" line="${BASH_REMATCH[2]}"
      [ -f "$file" ] || file="$work/$(basename "$file")"
      [ -f "$file" ] && echo "    $line: $(sed -n "${line}p" "$file" | tr -d '\r')"
    fi
  done
}

if [ $# -gt 0 ]; then
  fixtures=("$@")
else
  fixtures=()
  for form in "$here"/forms/*.dfm; do fixtures+=("$(basename "$form" .dfm)"); done
fi

# The unit of a fixture: its name made an identifier.
unit_of() { echo "gen_${1//[^A-Za-z0-9_]/_}"; }

start=$SECONDS
built=()
for fixture in "${fixtures[@]}"; do
  form="$here/forms/$fixture.dfm"
  unit="$(unit_of "$fixture")"
  if ! "$convert" -o "$work/$unit.pas" "$form" >"$work/$unit.convert.log" 2>&1; then
    sed 's/^/    /' "$work/$unit.convert.log"
    failed_step "$fixture" convert
    continue
  fi
  passed_step "$fixture" convert
  if ! (cd "$work" && fpc "${fpc_flags[@]}" "$unit.pas") >"$work/$unit.fpc.log" 2>&1; then
    show_errors "$work/$unit.fpc.log"
    failed_step "$fixture" compile
    continue
  fi
  passed_step "$fixture" compile
  built+=("$fixture")
done
echo "converted and compiled: ${#built[@]} of ${#fixtures[@]} units in $((SECONDS - start)) s"

# One program builds the form of each unit; it is told which one.
{
  echo "program proof;"
  echo "{\$mode delphi}"
  echo "uses Interfaces, Forms, Classes, ProofDump"
  for fixture in "${built[@]}"; do echo "  , $(unit_of "$fixture")"; done
  echo "  ;"
  echo "function Build(const CaseName: string): TComponent;"
  echo "begin"
  echo "  Result := nil;"
  for fixture in "${built[@]}"; do
    root="$(head -n 1 "$here/forms/$fixture.dfm" | tr -d '\r' | sed -E 's/^[a-z]+ +([A-Za-z0-9_]+):.*/\1/')"
    echo "  if CaseName = '$fixture' then Result := TProc_$root.Create.$root;"
  done
  echo "end;"
  echo "begin"
  echo "  Application.Initialize;"
  echo "  RunProof(Build);"
  echo "end."
} >"$work/proof.pas"
if ! (cd "$work" && fpc "${fpc_flags[@]}" "-FE$work" proof.pas) >"$work/proof.fpc.log" 2>&1; then
  show_errors "$work/proof.fpc.log"
  fail "the dump program does not build"
  exit 1
fi

# A private X server, gone when the stage ends.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null' EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || skip "Xvfb did not start: $(head -n 3 "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"

# Lines of `diff` that differences.tsv explains: prints the others, and the
# rows of faults that explained nothing.
explain() {
  awk -F'\t' -v fixture="$1" '
    FNR == NR {
      if ($0 ~ /^#/ || NF < 5) next
      if ($1 != "*" && $1 != fixture) next
      n++; side[n] = $2; pattern[n] = $3; kind[n] = $4; reason[n] = $5; used[n] = 0
      next
    }
    {
      s = substr($0, 1, 1) == "<" ? "reader" : "generated"
      line = substr($0, 3)
      for (i = 1; i <= n; i++) {
        if ((side[i] == s || side[i] == "both") && line ~ pattern[i]) { used[i] = 1; next }
      }
      print "    unexplained, " s " only: " line
    }
    END {
      for (i = 1; i <= n; i++) {
        if (kind[i] != "deliberate" && !used[i])
          print "    row of a fault no longer seen (" reason[i] "): " pattern[i] "; remove it from differences.tsv"
      }
    }' "$here/differences.tsv" -
}

# Every form must load in the LCL's reader, also one whose unit fails for a
# known fault: once the fault is fixed, its case is whole.
for fixture in "${fixtures[@]}"; do
  form="$here/forms/$fixture.dfm"
  unit="$(unit_of "$fixture")"
  read_dump="$work/dumps/$unit.read"
  gen_dump="$work/dumps/$unit.gen"
  if ! timeout 60 "$work/proof" read "$fixture" "$form" "$read_dump.raw" 2>"$work/$unit.read.log"; then
    sed 's/^/    /' "$work/$unit.read.log"
    fail "$fixture: the LCL's reader does not build the form"
    continue
  fi
  [[ " ${built[*]} " == *" $fixture "* ]] || continue
  # Its binary resource gives the same unit (but for the path in its banner),
  # and the same form in the reader.
  mkdir -p "$work/res"
  resource="$work/res/$fixture.dfm"
  cp "$here/forms/$fixture.pas" "$work/res/$fixture.pas"
  if ! timeout 60 "$work/proof" res "$form" "$resource" 2>"$work/$unit.res.log" ||
    ! "$convert" -o "$work/res/$unit.pas" "$resource" >>"$work/$unit.res.log" 2>&1 ||
    ! diff <(grep -v 'Parsed From' "$work/$unit.pas") \
      <(grep -v 'Parsed From' "$work/res/$unit.pas") >>"$work/$unit.res.log" ||
    ! timeout 60 "$work/proof" read "$fixture" "$resource" "$read_dump.res" 2>>"$work/$unit.res.log" ||
    ! cmp -s "$read_dump.raw" "$read_dump.res"; then
    sed 's/^/    /' "$work/$unit.res.log" | head -n 20
    fail "$fixture: its binary resource gives another unit or another form"
    continue
  fi
  if ! timeout 60 "$work/proof" gen "$fixture" "$gen_dump.raw" 2>"$work/$unit.gen.log"; then
    sed 's/^/    /' "$work/$unit.gen.log"
    failed_step "$fixture" run
    continue
  fi
  passed_step "$fixture" run
  LC_ALL=C sort "$read_dump.raw" >"$read_dump"
  LC_ALL=C sort "$gen_dump.raw" >"$gen_dump"
  problems="$(diff "$read_dump" "$gen_dump" | grep -E '^[<>] ' | explain "$fixture")"
  if [ -n "$problems" ]; then
    echo "$problems"
    fail "$fixture: the generated unit builds another form than the form file (dumps in $work/dumps)"
  else
    echo "ok: $fixture ($(wc -l <"$gen_dump") facts)"
  fi
done

echo "compiler proof: ${#fixtures[@]} forms, $failures failures, $((SECONDS - start)) s"
[ "$failures" -eq 0 ]
