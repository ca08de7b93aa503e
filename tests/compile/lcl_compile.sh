#!/usr/bin/env bash
# Forms of lcl/ whose companion units name the units of today's form library
# (scoped, Windows-only, and some the LCL has no counterpart of): converted
# with --target lcl, each unit must compile with Free Pascal against the LCL
# as written, with no -Mdelphi, and say which units it left out.
#
#   lcl_compile.sh CONVERTER WORKDIR
#
# Exits 0 when every unit compiles, 1 when one does not, 77 without fpc or
# the LCL.
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
convert="$1"
work="$2"

# shellcheck source=proof_lib.sh
. "$here/proof_lib.sh"
LUMIVEX_PROOF_TARGET=lcl proof_setup
for form in "$here"/lcl/*.dfm; do
  name="$(basename "$form" .dfm)"
  unit="$(unit_of "$name")"
  if ! "$convert" "${convert_flags[@]}" -o "$work/$unit.pas" "$form" >"$work/$unit.convert.log" 2>&1; then
    sed 's/^/    /' "$work/$unit.convert.log"
    fail "$name: convert"
    continue
  fi
  if ! grep -q "left out of the uses clause" "$work/$unit.convert.log"; then
    fail "$name: no warning names the units left out of the uses clause"
  fi
  if ! (cd "$work" && fpc "${fpc_flags[@]}" "$unit.pas") >"$work/$unit.fpc.log" 2>&1; then
    show_errors "$work/$unit.fpc.log"
    fail "$name: compile"
    continue
  fi
  echo "ok: $name"
done
echo "lcl compile: $failures failures"
[ "$failures" -eq 0 ]
