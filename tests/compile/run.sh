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

# shellcheck source=proof_lib.sh
. "$here/proof_lib.sh"
proof_setup
load_expected "$here/expected.tsv"

if [ $# -gt 0 ]; then
  fixtures=("$@")
else
  fixtures=()
  for form in "$here"/forms/*.dfm; do fixtures+=("$(basename "$form" .dfm)"); done
fi

start=$SECONDS
built=()
for fixture in "${fixtures[@]}"; do
  form="$here/forms/$fixture.dfm"
  unit="$(unit_of "$fixture")"
  if ! "$convert" "${convert_flags[@]}" -o "$work/$unit.pas" "$form" >"$work/$unit.convert.log" 2>&1; then
    sed 's/^/    /' "$work/$unit.convert.log"
    failed_step "$fixture" convert
    continue
  fi
  passed_step "$fixture" convert
  if ! compile_unit "$unit" >"$work/$unit.fpc.log" 2>&1; then
    show_errors "$work/$unit.fpc.log"
    failed_step "$fixture" compile
    continue
  fi
  passed_step "$fixture" compile
  built+=("$fixture")
done
echo "converted and compiled: ${#built[@]} of ${#fixtures[@]} units in $((SECONDS - start)) s"

# One program builds the form of each unit; it is told which one.
cases=()
for fixture in "${built[@]}"; do
  root="$(head -n 1 "$here/forms/$fixture.dfm" | tr -d '\r' | sed -E 's/^[a-z]+ +([A-Za-z0-9_]+):.*/\1/')"
  cases+=("$fixture $(unit_of "$fixture") $root")
done
build_program "" "${cases[@]}"
start_xvfb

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
    ! "$convert" "${convert_flags[@]}" -o "$work/res/$unit.pas" "$resource" >>"$work/$unit.res.log" 2>&1 ||
    ! diff <(grep -v 'Parsed From' "$work/converted/$unit.pas") \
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
  if ! compare_dumps "$fixture" "$work/dumps/$unit"; then
    fail "$fixture: the generated unit builds another form than the form file (dumps in $work/dumps)"
  else
    echo "ok: $fixture ($(wc -l <"$gen_dump") facts)"
  fi
done

echo "compiler proof: ${#fixtures[@]} forms, $failures failures, $((SECONDS - start)) s"
[ "$failures" -eq 0 ]
