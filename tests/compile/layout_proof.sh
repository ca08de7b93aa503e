#!/usr/bin/env bash
# The layout against the LCL's: every fixture form and every corpus form
# whose classes the LCL has is loaded by the LCL's reader and shown under
# Xvfb (layoutdump.pas dumps the bounds of each control), and laid out by
# our layout (layout_dump); each control's rectangle must be the same, within
# 2 pixels for one whose size follows its text.
#
#   layout_proof.sh LAYOUT_DUMP CONVERTER CORPUS WORKDIR
#
# Exits 0 when every control agrees, 1 when one does not, 77 when the stage
# cannot run here (no compiler, no LCL, no X server), saying why.
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
layout_dump="$1"
convert="$2"
corpus="$3"
work="$4"

# shellcheck source=proof_lib.sh
. "$here/proof_lib.sh"
[ -x "$layout_dump" ] || skip "no layout dump at $layout_dump (a build without Qt)"
proof_setup
mkdir -p "$work/text" "$work/lcl" "$work/ours"
rm -f "$work/display"

lcl_units="SysUtils, Classes, Graphics, Controls, Forms, Dialogs, StdCtrls, ExtCtrls,
  LCLType, Buttons, ComCtrls, Menus, Grids, MaskEdit, CheckLst, Spin, ActnList, ExtDlgs,
  ImgList, Calendar, ColorBox, ValEdit, EditBtn, Arrow, FileCtrl, DB, BufDataset,
  DBCtrls, DBGrids, DateTimePicker, PrintersDlgs, FormProps, ModernStubs, PropCombo, ListPanel,
  Notebk16, TabNotBk"
for package in datetimectrls printers cairocanvas; do
  fpc_flags+=("-Fu$lcl/components/$package/lib/$target/gtk2")
done

forms=("$here"/forms/*.dfm)
compgen -G "$corpus/*.dfm" >/dev/null && forms+=("$corpus"/*.dfm)
declare -A classes_of
for form in "${forms[@]}"; do
  name="$(basename "$form" .dfm)"
  "$convert" --text "$form" >"$work/text/$name.txt" 2>/dev/null || continue
  classes_of[$form]="$(sed -nE '2,$ s/^ *(object|inherited|inline) +([A-Za-z0-9_]+ *: *)?([A-Za-z0-9_]+).*/\1 \3/p' \
    "$work/text/$name.txt" | awk '$1 == "object" { print $2 } $1 != "object" { print "frame:" $2 }' | sort -u | tr '\n' ' ')"
done

# Which classes the LCL lacks.
all_classes="$(printf '%s\n' "${classes_of[@]}" | tr ' ' '\n' | grep -v -e '^$' -e : | sort -u)"
declare -A lacking
for class in $(lcl_lacking_classes $all_classes); do
  lacking[$class]=1
done
registered=""
for class in $all_classes; do
  [ -n "${lacking[$class]:-}" ] || registered+="$class, "
done
{
  echo "program layoutproof;"
  echo "{\$mode delphi}"
  echo "uses Interfaces, $lcl_units, LayoutDump;"
  echo "begin"
  echo "  RegisterClasses([${registered%, }]);"
  echo "  Application.Initialize;"
  echo "  RunLayoutDump;"
  echo "end."
} >"$work/layoutproof.pas"
if ! (cd "$work" && fpc "${fpc_flags[@]}" "-FE$work" layoutproof.pas) >"$work/layoutproof.fpc.log" 2>&1; then
  show_errors "$work/layoutproof.fpc.log"
  fail "the layout dump program does not build"
  exit 1
fi
# At 96 dots per inch, the resolution the layout's metrics use (Xvfb's own
# is 100).
start_xvfb -dpi 96

declare -A known
while IFS=$'\t' read -r form control reason; do
  case "$form" in '' | '#'*) continue ;; esac
  known["$form $control"]="$reason"
done <"$here/layout_expected.tsv"

compared=0 skipped=0 controls=0 agreeing=0 explained=0
declare -A was_compared
for form in "${forms[@]}"; do
  name="$(basename "$form" .dfm)"
  [ -n "${classes_of[$form]:-}" ] || { skipped=$((skipped + 1)); continue; }
  missing=""
  for class in ${classes_of[$form]}; do
    [[ "$class" == frame:* || -n "${lacking[$class]:-}" ]] && missing+=" $class"
  done
  if [ -n "$missing" ] ||
    ! timeout 60 "$work/layoutproof" "$form" "$work/lcl/$name" 2>"$work/lcl/$name.log"; then
    skipped=$((skipped + 1))
    continue
  fi
  if ! timeout 60 "$layout_dump" "$form" "$work/ours/$name" 2>"$work/ours/$name.log"; then
    sed 's/^/    /' "$work/ours/$name.log"
    fail "$name: the layout fails"
    continue
  fi
  compared=$((compared + 1))
  was_compared[$name]=1
  result="$(awk '
    FNR == NR { ours[$1] = $2 " " $3 " " $4 " " $5; auto[$1] = ($6 == "auto"); next }
    $1 == "@root" { next }
    {
      n++
      if (!($1 in ours)) { print "    " $1 ": not laid out"; next }
      split(ours[$1], o, " ")
      tolerance = (auto[$1] || $6 == "auto") ? 2 : 0
      bad = 0
      for (i = 2; i <= 5; i++) {
        d = $i - o[i - 1]
        if (d < -tolerance || d > tolerance) bad = 1
      }
      if (bad) print "    " $1 ": the LCL has " $2 " " $3 " " $4 " " $5 ", the layout " ours[$1]
      else good++
    }
    END { print "count " n + 0 " " good + 0 }' "$work/ours/$name" "$work/lcl/$name")"
  read -r _ total good <<<"$(grep '^count ' <<<"$result")"
  controls=$((controls + total))
  agreeing=$((agreeing + good))
  unexplained=""
  while read -r control rest; do
    [ -n "$control" ] || continue
    control="${control%:}"
    if [ -n "${known[$name $control]:-}" ]; then
      explained=$((explained + 1))
      unset "known[$name $control]"
    else
      unexplained+="    $control $rest"$'\n'
    fi
  done <<<"$(grep -v '^count ' <<<"$result" | sed 's/^    //')"
  if [ -n "$unexplained" ]; then
    printf '%s' "$unexplained" | head -n 20
    fail "$name: $good of $total controls where the LCL has them"
  fi
done
# Only a row of a form compared here can agree now (the corpus may be absent).
for row in "${!known[@]}"; do
  [ -n "${was_compared[${row%% *}]:-}" ] || continue
  fail "$row agrees now, though layout_expected.tsv says it differs (${known[$row]}); remove its row"
done
echo "layout proof: $compared forms compared ($skipped not built by the LCL), $agreeing of $controls controls agree ($explained differ as layout_expected.tsv says), $failures failures"
[ "$failures" -eq 0 ]
