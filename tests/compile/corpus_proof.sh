#!/usr/bin/env bash
# The compiler proof on the real-world corpus: every corpus form whose
# component classes the LCL has (or our notebook stubs, which behave as the
# 16-bit library's) is converted with a companion unit written here that
# names the LCL's units, compiled, and built both ways as run.sh builds the
# fixtures; the two dumps must be equal but for what differences.tsv
# explains. corpus_expected.tsv marks the steps (compile, read, run, same)
# that fail for a known reason. The corpus folder is only read.
#
#   corpus_proof.sh CONVERTER CORPUS WORKDIR
#
# Writes WORKDIR/table.md, a row per corpus form: converts, compiles, builds
# the same form (or the first reason why not). Exits 0 when every case holds,
# 1 when one fails, 77 when the stage cannot run here, saying why.
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
convert="$1"
corpus="$2"
work="$3"

# shellcheck source=proof_lib.sh
. "$here/proof_lib.sh"
compgen -G "$corpus/*.dfm" >/dev/null || skip "no corpus forms in $corpus"
proof_setup
load_expected "$here/corpus_expected.tsv"
# With --target lcl the converter writes the uses clause (no companion), and
# what fails differs.
[ ${#convert_flags[@]} -gt 0 ] && load_expected "$here/corpus_lcl_expected.tsv"
mkdir -p "$work/text" "$work/companions"

# The LCL's units a corpus form may need; the notebook stubs come last, so
# that their classes are the ones a form names.
# FormProps gives the form a field for a property the LCL has no use for,
# CtrlProps some controls the properties the LCL lacks or does not publish.
lcl_units="SysUtils, Classes, Graphics, Controls, Forms, Dialogs, StdCtrls, ExtCtrls,
  LCLType, Buttons, ComCtrls, Menus, Grids, MaskEdit, CheckLst, Spin, ActnList, ExtDlgs,
  ImgList, Calendar, ColorBox, ValEdit, EditBtn, Arrow, FileCtrl, DB, BufDataset,
  DBCtrls, DBGrids, DateTimePicker, PrintersDlgs, FormProps, CtrlProps, Notebk16, TabNotBk"
# Packages of the LCL's that hold some of these units.
for package in datetimectrls printers cairocanvas; do
  fpc_flags+=("-Fu$lcl/components/$package/lib/$target/gtk2")
done

declare -A classes_of status
forms=()
start=$SECONDS
for form in "$corpus"/*.dfm; do
  name="$(basename "$form" .dfm)"
  forms+=("$name")
  if ! "$convert" --text "$form" >"$work/text/$name.txt" 2>"$work/text/$name.log"; then
    status[$name]="no: $(tail -n 1 "$work/text/$name.log" | sed 's/^[^:]*: //') | – | –"
    continue
  fi
  # The classes of its components (the root's class is the form's own); a
  # frame inside the form is of a class of its project.
  classes_of[$name]="$(sed -nE '2,$ s/^ *(object|inherited|inline) +([A-Za-z0-9_]+ *: *)?([A-Za-z0-9_]+).*/\1 \3/p' \
    "$work/text/$name.txt" | awk '$1 == "object" { print $2 } $1 == "inline" { print "frame:" $2 }' | sort -u | tr '\n' ' ')"
done

# Which classes the LCL lacks.
all_classes="$(printf '%s\n' "${classes_of[@]}" | tr ' ' '\n' | grep -v -e '^$' -e : | sort -u)"
declare -A lacking
for class in $(lcl_lacking_classes $all_classes); do
  lacking[$class]=1
done

# Picks, converts and compiles.
cases=()
registered=""
for name in "${forms[@]}"; do
  [ -n "${status[$name]:-}" ] && continue
  missing=""
  for class in ${classes_of[$name]}; do
    if [[ "$class" == frame:* ]]; then
      missing+=" ${class#frame:} (a frame of its project)"
    elif [ -n "${lacking[$class]:-}" ]; then
      missing+=" $class"
    fi
  done
  if [ -n "$missing" ]; then
    status[$name]="yes | not tried: classes the LCL lacks:$missing | –"
    continue
  fi
  unit="$(unit_of "$name")"
  form="$corpus/$name.dfm"
  printf 'unit %s;\n\ninterface\n\nuses\n  %s;\n\nimplementation\n\nend.\n' \
    "$name" "$lcl_units" >"$work/companions/$name.pas"
  companion=(--companion "$work/companions/$name.pas")
  [ ${#convert_flags[@]} -gt 0 ] && companion=(--no-companion)
  if ! "$convert" "${convert_flags[@]}" "${companion[@]}" -o "$work/$unit.pas" "$form" \
    >"$work/$unit.convert.log" 2>&1; then
    sed 's/^/    /' "$work/$unit.convert.log"
    fail "$name: convert"
    status[$name]="no: $(tail -n 1 "$work/$unit.convert.log") | – | –"
    continue
  fi
  if ! compile_unit "$unit" >"$work/$unit.fpc.log" 2>&1; then
    show_errors "$work/$unit.fpc.log"
    failed_step "$name" compile
    reason="${expected[$name:compile]:-$(grep -m 1 -E '(Error|Fatal):' "$work/$unit.fpc.log" | sed -E 's/.*(Error|Fatal): //')}"
    status[$name]="yes | no: $reason | –"
    continue
  fi
  passed_step "$name" compile
  root="$(sed -nE 's/^  TProc_([A-Za-z0-9_]+) = class.*/\1/p' "$work/$unit.pas" | head -n 1)"
  cases+=("$name $unit $root")
  registered+=" ${classes_of[$name]}"
done
echo "picked, converted and compiled: ${#cases[@]} of ${#forms[@]} forms in $((SECONDS - start)) s"

# The reader finds the classes of the built forms by name: the classes the
# units name, registered before the dump program's own (a stub's TEdit
# before the LCL's).
{
  echo "unit CorpusClasses;"
  echo "interface"
  echo "uses $lcl_units;"
  echo "implementation"
  echo "initialization"
  echo "  RegisterClasses([$(echo "$registered" | tr ' ' '\n' | grep -v '^$' | sort -u | paste -sd, | sed 's/,/, /g')]);"
  echo "end."
} >"$work/corpusclasses.pas"
build_program CorpusClasses "${cases[@]}"
start_xvfb

for entry in "${cases[@]}"; do
  read -r name unit root <<<"$entry"
  dump="$work/dumps/$unit"
  if ! timeout 60 "$work/proof" read "$name" "$corpus/$name.dfm" "$dump.read.raw" 2>"$work/$unit.read.log"; then
    sed 's/^/    /' "$work/$unit.read.log"
    failed_step "$name" read
    status[$name]="yes | yes | no: the LCL's reader fails: ${expected[$name:read]:-$(head -n 1 "$work/$unit.read.log")}"
    continue
  fi
  passed_step "$name" read
  if ! timeout 60 "$work/proof" gen "$name" "$dump.gen.raw" 2>"$work/$unit.gen.log"; then
    sed 's/^/    /' "$work/$unit.gen.log"
    failed_step "$name" run
    status[$name]="yes | yes | no: the unit fails at run time: ${expected[$name:run]:-$(head -n 1 "$work/$unit.gen.log")}"
    continue
  fi
  passed_step "$name" run
  if ! compare_dumps "$name" "$dump"; then
    failed_step "$name" same ||
      echo "    $name: the generated unit builds another form than the form file (dumps in $work/dumps)"
    status[$name]="yes | yes | no: ${expected[$name:same]:-another form}"
    continue
  fi
  passed_step "$name" same
  status[$name]="yes | yes | yes ($(wc -l <"$dump.gen") facts)"
  echo "ok: $name ($(wc -l <"$dump.gen") facts)"
done

{
  echo "| form | converts | compiles | builds the same form |"
  echo "|---|---|---|---|"
  for name in "${forms[@]}"; do
    echo "| \`$name\` | ${status[$name]} |"
  done
} >"$work/table.md"
same="$(grep -c '| yes | yes | yes' "$work/table.md")"
echo "corpus proof: ${#forms[@]} forms, $same build the same form, $failures failures, $((SECONDS - start)) s (table in $work/table.md)"
[ "$failures" -eq 0 ]
