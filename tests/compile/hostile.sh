#!/usr/bin/env bash
# Hostile forms: each form of hostile/ converts into a unit that compiles with
# Free Pascal against the LCL and in which no word of the attack stands as
# code (code_tokens.py, a reader of its own), or fails with the error that
# hostile/expected.tsv gives it.
#
#   hostile.sh CONVERTER WORKDIR
#
# Exits 0 when every case holds, 1 when one fails, 77 when fpc, the LCL or
# Xvfb is missing, saying why.
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
convert="$1"
work="$2"

# The compiler, the LCL and the flags, as the proofs find them.
source "$here/proof_lib.sh"
command -v python3 >/dev/null || skip "no python3"
proof_setup

# The words of the attacks, which must never stand as code.
markers="Pwned,DeleteFile,ShowModal,CloseQuery,GetProcessID,ProcessMessages,Title,FileMode,DecimalSeparator"

declare -A expected
while IFS=$'\t' read -r form message; do
  case "$form" in '' | '#'*) continue ;; esac
  expected["$form"]="$message"
done <"$here/hostile/expected.tsv"


for form in "$here"/hostile/*.dfm; do
  name="$(basename "$form" .dfm)"
  unit="$work/$name.pas"
  log="$work/$name.convert.log"
  want="${expected[$name]:-}"
  if ! "$convert" "${convert_flags[@]}" -o "$unit" "$form" >"$log" 2>&1; then
    if [ -n "$want" ] && grep -qF -- "$want" "$log"; then
      echo "refused as expected: $name"
    else
      fail "$name: $(tail -n 1 "$log")"
    fi
    continue
  fi
  [ -z "$want" ] || { fail "$name converted, though it should fail with: $want"; continue; }
  python3 "$here/code_tokens.py" "$markers" "$unit" || { fail "$name: code from the form"; continue; }
  # The unit must be no more than a small multiple of its form.
  if [ "$(stat -c %s "$unit")" -gt $((64 * $(stat -c %s "$form"))) ]; then
    fail "$name: the unit is more than 64 times its form"
  fi
  if ! (cd "$work" && fpc "${fpc_flags[@]}" "$name.pas") >"$work/$name.fpc.log" 2>&1; then
    grep -E '(Error|Fatal):' "$work/$name.fpc.log" | head -n 5 | sed 's/^/    /'
    fail "$name: the unit does not compile"
    continue
  fi
  echo "compiled, no code from the form: $name"
done
exit $((failures > 0))
