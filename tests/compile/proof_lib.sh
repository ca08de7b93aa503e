# Shared by run.sh and corpus_proof.sh (sourced, not run): finding the
# compiler, the LCL and Xvfb, expected failures, fpc's errors, the dump
# program and the comparison of two dumps. The caller sets here, work and
# convert; proof_setup sets lcl, target, fpc_flags, convert_flags and
# differences.

skip() {
  echo "SKIPPED: $*"
  exit 77
}

proof_setup() {
  command -v fpc >/dev/null || skip "no Free Pascal compiler (fpc); scripts/setup installs it"
  target="$(fpc -iTP)-$(fpc -iTO)"
  lcl=""
  for dir in /usr/lib/lazarus/*/; do
    if [ -f "$dir/lcl/units/$target/gtk2/interfaces.ppu" ]; then lcl="${dir%/}"; fi
  done
  [ -n "$lcl" ] || skip "no LCL units for gtk2 under /usr/lib/lazarus (packages lcl-units-2.2 lcl-gtk2-2.2)"
  command -v Xvfb >/dev/null || skip "no X server to run the forms in (package xvfb)"
  [ -x "$convert" ] || {
    echo "FAIL: no converter at $convert"
    exit 1
  }
  rm -rf "$work"
  mkdir -p "$work/units" "$work/dumps"
  fpc_flags=(-Mdelphi -vewn -l- -Sh
    "-Fu$lcl/lcl/units/$target/gtk2" "-Fu$lcl/lcl/units/$target"
    "-Fu$lcl/components/lazutils/lib/$target" "-Fu$here/stubs" "-Fu$here"
    "-FU$work/units" -dLCL -dLCLgtk2)
  # LUMIVEX_PROOF_TARGET=lcl: units for the LCL (--target lcl), which name
  # their mode and their units themselves: no -Mdelphi, no companion edited.
  # What they leave out on purpose is in lcl_differences.tsv too.
  convert_flags=()
  unit_mode=(-Mdelphiunicode)
  differences="$here/differences.tsv"
  if [ "${LUMIVEX_PROOF_TARGET:-}" = lcl ]; then
    convert_flags=(--target lcl --target-table "$here/lcl-stubs.txt")
    fpc_flags=("${fpc_flags[@]:1}")
    unit_mode=()
    differences="$work/differences.tsv"
    cat "$here/differences.tsv" "$here/lcl_differences.tsv" >"$differences"
  fi
}

# Expected failures: case, stage, reason (rows of FILE). A file read later
# amends those before; the reason "-" takes a row back.
declare -A expected
load_expected() {
  local name stage reason
  while IFS=$'\t' read -r name stage reason; do
    case "$name" in '' | '#'*) continue ;; esac
    if [ "$reason" = - ]; then
      unset "expected[$name:$stage]"
    else
      expected["$name:$stage"]="$reason"
    fi
  done <"$1"
}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A step of a case failed: a failure marked as expected is reported and
# passes; any other fails the stage. Returns 0 for an expected failure.
failed_step() {
  local name="$1" stage="$2"
  local reason="${expected[$name:$stage]:-}"
  if [ -n "$reason" ]; then
    echo "expected failure: $name ($stage): $reason"
  else
    fail "$name: $stage"
    return 1
  fi
}

# A step of a case passed: if it is marked as failing, the mark is stale.
passed_step() {
  local name="$1" stage="$2"
  local reason="${expected[$name:$stage]:-}"
  if [ -n "$reason" ]; then
    fail "$name: $stage succeeds now, though marked as failing ($reason); remove its row from the expected failures"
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

# Compiles WORK/UNIT.pas as today's compilers do, with Unicode strings: a
# "#" code in a string is a code point, and so is a byte from 128 to 255
# (the text form writes a string's codes up to 255 as those bytes). fpc
# turns a string constant into the source's code page when it is assigned to
# an AnsiString, as every string of the LCL is, so that code page must hold
# every character: fpc reads the unit spelt in UTF-8, line for line the
# same, in its place; the converter's file moves to WORK/converted/UNIT.pas.
# A unit for the LCL (--target lcl) names its mode itself: no -M then.
compile_unit() {
  local unit="$1"
  mkdir -p "$work/converted"
  mv "$work/$unit.pas" "$work/converted/$unit.pas" &&
    iconv -f ISO-8859-1 -t UTF-8 "$work/converted/$unit.pas" >"$work/$unit.pas" &&
    (cd "$work" && fpc "${fpc_flags[@]}" "${unit_mode[@]}" -Fcutf8 "$unit.pas")
}

# The unit of a case: its name made an identifier.
unit_of() { echo "gen_${1//[^A-Za-z0-9_]/_}"; }

# Writes and compiles the program that builds the form of each unit:
#   build_program "UNIT..." "CASE UNIT ROOT"...
# The first argument names units the program uses besides the cases'.
build_program() {
  local extra="$1" entry name unit root
  shift
  {
    echo "program proof;"
    echo "{\$mode delphi}"
    echo "uses Interfaces, Forms, Classes, ProofDump"
    for unit in $extra; do echo "  , $unit"; done
    for entry in "$@"; do
      read -r name unit root <<<"$entry"
      echo "  , $unit"
    done
    echo "  ;"
    echo "function Build(const CaseName: string): TComponent;"
    echo "begin"
    echo "  Result := nil;"
    for entry in "$@"; do
      read -r name unit root <<<"$entry"
      echo "  if CaseName = '$name' then Result := $unit.TProc_$root.Create.$root;"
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
}

# The classes of the words given that the LCL lacks, one per line: a probe unit
# declares a variable of each. Fails when the LCL's units are not all there.
lcl_lacking_classes() {
  {
    echo "unit ClassProbe;"
    echo "interface"
    echo "uses $lcl_units;"
    echo "var"
    local n=0 class
    for class in "$@"; do
      n=$((n + 1))
      echo "  V$n: $class;"
    done
    echo "implementation"
    echo "end."
  } >"$work/classprobe.pas"
  (cd "$work" && fpc "${fpc_flags[@]}" -Se10000 classprobe.pas) >"$work/classprobe.log" 2>&1
  if grep -q "Fatal: Can't find unit" "$work/classprobe.log"; then
    show_errors "$work/classprobe.log"
    fail "the LCL's units are not all there"
    exit 1
  fi
  sed -nE 's/.*Identifier not found "([A-Za-z0-9_]+)".*/\1/p' "$work/classprobe.log"
}

# A private X server, gone when the stage ends; extra arguments go to Xvfb
# (a resolution, say).
start_xvfb() {
  Xvfb -displayfd 3 -nolisten tcp "$@" -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null' EXIT
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || skip "Xvfb did not start: $(head -n 3 "$work/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$work/display")"
}

# Lines of `diff` that differences.tsv explains: prints the others, and the
# rows of faults that explained nothing.
explain() {
  awk -F'\t' -v fixture="$1" '
    FNR == NR {
      if ($0 ~ /^#/ || NF < 5) next
      if ($1 != "*" && index("," $1 ",", "," fixture ",") == 0) next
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
    }' "$differences" -
}

# Compares the dump of the reader (DUMP.read.raw) with the generated unit's
# (DUMP.gen.raw) of a case: prints what differences.tsv does not explain and
# returns 1 when there is any.
compare_dumps() {
  local name="$1" dump="$2" problems
  LC_ALL=C sort "$dump.read.raw" >"$dump.read"
  LC_ALL=C sort "$dump.gen.raw" >"$dump.gen"
  problems="$(diff "$dump.read" "$dump.gen" | grep -E '^[<>] ' | explain "$name")"
  if [ -n "$problems" ]; then
    echo "$problems"
    return 1
  fi
}
