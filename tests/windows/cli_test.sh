#!/usr/bin/env bash
# lumivex-convert.exe under wine: golden units, Windows paths, CR LF, file names of any
# script, long paths, bad inputs, settings files, and the same units as the Linux converter.
#   tests/windows/cli_test.sh EXE [LINUX_CONVERTER]
# Exit 0 when all pass, 1 when any fails, 77 (skipped) without wine. Ends with "N passed, N failed".
set -uo pipefail

src=$(cd "$(dirname "$0")/../.." && pwd)
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
linux=${2:+$(cd "$(dirname "$2")" && pwd)/$(basename "$2")}
fixtures=$src/tests/fixtures

wine=""
for candidate in wine64 /usr/lib/wine/wine64 wine; do
  if command -v "$candidate" >/dev/null; then
    wine=$(command -v "$candidate")
    break
  fi
done
if [ -z "$wine" ]; then
  echo "SKIP: wine is not installed (Debian package wine64): the Windows converter is not tested"
  exit 77
fi

tmp=$(mktemp -d)
export WINEPREFIX=$tmp/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine takes the Windows code page (1252) from the locale and maps file names to UTF-8 on disk.
export LC_ALL=C.UTF-8 LANG=C.UTF-8
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver || true)
cleanup() {
  [ -n "$wineserver" ] && "$wineserver" -k >/dev/null 2>&1
  rm -rf "$tmp"
}
trap cleanup EXIT

# The prefix is made once, before the first case (a few seconds).
"$wine" wineboot --init >/dev/null 2>&1
# Windows name of a Linux path: Z: is the root.
win() { printf 'Z:%s' "${1//\//\\}"; }

passed=0
failed=0
check() {  # NAME CONDITION...
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok $name"
  else
    failed=$((failed + 1))
    echo "FAIL $name"
  fi
}
# Runs the converter in folder $1 with the remaining arguments; sets code, out (a file) and err.
out=$tmp/out
run_in() {
  local folder=$1
  shift
  code=0
  (cd "$folder" && "$wine" "$exe" "$@" </dev/null >"$out" 2>"$tmp/err") || code=$?
  err=$(tr -d '\r' <"$tmp/err")
}
same() { cmp -s "$1" "$2"; }
# Every line ends in CR LF: as many CRs as LFs, and never two CRs in a row.
crlf_only() {
  [ "$(tr -cd '\n' <"$1" | wc -c)" -eq "$(tr -cd '\r' <"$1" | wc -c)" ] && ! grep -q $'\r\r' "$1"
}

version=$(sed -n 's/^project(lumivex VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
run_in "$fixtures" --version
check "--version names version $version" [ "$(tr -d '\r' <"$out" | head -n 1)" = "lumivex-convert $version" ]

# Golden units, byte for byte: standard output is binary, so lines end in CR LF, not CR CR LF.
run_in "$fixtures" plain.dfm
check "golden plain.unit" same "$out" "$fixtures/plain.unit"
run_in "$fixtures" plain.dfm --field-prefix --events code --text-height drop --unlisted none \
  --class TMine --no-companion
check "golden plain_options.unit" same "$out" "$fixtures/plain_options.unit"
run_in "$fixtures" full.dfm
check "golden full.unit" same "$out" "$fixtures/full.unit"

# A drive letter and backslashes: the companion unit is found beside the form, -o names the
# unit after its file and replaces an existing file.
mkdir -p "$tmp/work/Sub Folder"
cp "$fixtures/plain.dfm" "$fixtures/plain.pas" "$tmp/work/Sub Folder/"
form=$(win "$tmp/work/Sub Folder/plain.dfm")
target=$(win "$tmp/work/Sub Folder/MyForm.pas")
echo "older unit" >"$tmp/work/Sub Folder/MyForm.pas"
run_in "$tmp" "$form" -o "$target"
expected=$tmp/expected
sed -e '1s/^unit\r$/unit MyForm;\r/' \
  -e "s|{  Parsed From: plain.dfm  }|{  Parsed From: ${form//\\/\\\\}  }|" "$fixtures/plain.unit" >"$expected"
[ "$code" -eq 0 ] || echo "  got exit $code: $err"
check "drive letter and backslashes: exit 0" [ "$code" -eq 0 ]
check "drive letter and backslashes: the unit replaces MyForm.pas" same "$tmp/work/Sub Folder/MyForm.pas" "$expected"
check "drive letter and backslashes: nothing else left in the folder" \
  [ "$(ls "$tmp/work/Sub Folder" | wc -l)" -eq 3 ]
run_in "$tmp/work" 'Sub Folder\plain.dfm' --text
check "relative backslash path" [ "$(head -n 1 "$out")" = $'object MainForm: TMainForm\r' ]

# Companion units with CR LF, LF or CR line ends give the same uses clause; the unit's lines
# all end in CR LF.
for ends in crlf lf cr; do
  case $ends in
    crlf) cp "$fixtures/plain.pas" "$tmp/work/companion.pas" ;;
    lf) tr -d '\r' <"$fixtures/plain.pas" >"$tmp/work/companion.pas" ;;
    cr) tr -d '\n' <"$fixtures/plain.pas" >"$tmp/work/companion.pas" ;;
  esac
  run_in "$fixtures" plain.dfm --companion "$(win "$tmp/work/companion.pas")"
  check "companion unit with $ends line ends" same "$out" "$fixtures/plain.unit"
done
check "unit lines end in CR LF" crlf_only "$out"

# File names in the user's code page (1252): é and € reach the form, its companion and the
# output's folder, and the banner names the form in that code page, as the unit's strings are;
# the program itself works in UTF-8 (its manifest), so a unit name that is not an identifier is
# refused in UTF-8.
mkdir -p "$tmp/cp/Sortie é€"
cp "$fixtures/plain.dfm" "$tmp/cp/Fenêtre€.dfm"
cp "$fixtures/plain.pas" "$tmp/cp/Fenêtre€.pas"
run_in "$tmp/cp" "Fenêtre€.dfm" -o 'Sortie é€\Unit1.pas'
check "code page names: exit 0 and no warning" [ "$code" -eq 0 -a -z "$err" ]
check "code page names: the unit is written in the folder" [ -s "$tmp/cp/Sortie é€/Unit1.pas" ]
check "code page names: the companion's uses clause is copied" \
  grep -q "^  SysUtils, WinTypes, WinProcs" "$tmp/cp/Sortie é€/Unit1.pas"
check "code page names: Parsed From names the form in code page 1252" \
  grep -q $'Parsed From: Fen\xeatre\x80.dfm' "$tmp/cp/Sortie é€/Unit1.pas"
run_in "$tmp/cp" "Fenêtre€.dfm" -o 'Unité.pas'
check "code page names: a unit name that is no identifier is refused, named in UTF-8" \
  [ "$code" -eq 1 -a "$(LC_ALL=C tr -d '\r' <"$tmp/err")" = 'lumivex-convert: "Unité" is not a valid unit name' -a ! -e "$tmp/cp/Unité.pas" ]

# Names outside code page 1252 open and convert: the manifest makes the process's code page
# UTF-8, and the banner keeps the name in UTF-8 when the user's code page cannot hold it.
exe_manifest=$(tr -d '\0' <"$exe" | grep -ao '<activeCodePage[^<]*</activeCodePage>\|<longPathAware[^<]*</longPathAware>' | sed 's/ xmlns="[^"]*"//' | tr -d '\n')
check "the manifest asks for UTF-8 and long paths" \
  [ "$exe_manifest" = '<activeCodePage>UTF-8</activeCodePage><longPathAware>true</longPathAware>' ]
mkdir -p "$tmp/utf8/Вывод 出力"
cp "$fixtures/plain.dfm" "$tmp/utf8/Форма Ωμέγα.dfm"
cp "$fixtures/plain.pas" "$tmp/utf8/Форма Ωμέγα.pas"
run_in "$tmp/utf8" "Форма Ωμέγα.dfm" -o 'Вывод 出力\Unit1.pas'
[ "$code" -eq 0 ] || echo "  got exit $code: $err"
check "names outside the code page: exit 0 and no warning" [ "$code" -eq 0 -a -z "$err" ]
check "names outside the code page: the companion's uses clause is copied" \
  grep -q "^  SysUtils, WinTypes, WinProcs" "$tmp/utf8/Вывод 出力/Unit1.pas"
check "names outside the code page: Parsed From names the form in UTF-8" \
  grep -q 'Parsed From: Форма Ωμέγα.dfm' "$tmp/utf8/Вывод 出力/Unit1.pas"
run_in "$tmp/utf8" "$(win "$tmp/utf8/Нет.dfm")"
check "names outside the code page: a missing form is named in UTF-8" \
  [ "$code" -eq 1 -a "$err" = "lumivex-convert: Cannot open file $(win "$tmp/utf8/Нет.dfm"): No such file or directory" ]

# Paths longer than MAX_PATH (260): the form, its companion and the unit.
deep=$tmp/long
for _ in $(seq 6); do deep+=/folder-with-a-long-name-for-a-path-beyond-max-path-0123456789; done
mkdir -p "$deep"
cp "$fixtures/plain.dfm" "$fixtures/plain.pas" "$deep/"
run_in "$tmp" "$(win "$deep/plain.dfm")" -o "$(win "$deep/Long.pas")"
[ "$code" -eq 0 ] || echo "  got exit $code: $err"
check "a path of $(win "$deep/Long.pas" | wc -c) characters: the unit is written" \
  [ "$code" -eq 0 -a -s "$deep/Long.pas" ]
check "a long path: the companion's uses clause is copied" grep -q "^  SysUtils, WinTypes, WinProcs" "$deep/Long.pas"

# /? is the help; any other argument that begins with / is a path (of the current drive).
run_in "$fixtures" '/?'
check "/? prints the help" [ "$code" -eq 0 -a "$(head -n 1 "$out" | tr -d '\r')" = "Usage: lumivex-convert [OPTION]... [FORM]" ]
run_in "$fixtures" "$fixtures/plain.dfm"
sed "s|{  Parsed From: plain.dfm  }|{  Parsed From: $fixtures/plain.dfm  }|" "$fixtures/plain.unit" >"$expected"
ok=false
[ "$code" -eq 0 ] && same "$out" "$expected" && ok=true
check "a path beginning with / that names a file converts" $ok
run_in "$fixtures" /nowhere/missing.dfm
check "a path beginning with / that names no file is a missing file" \
  [ "$code" -eq 1 -a "$err" = "lumivex-convert: Cannot open file /nowhere/missing.dfm: No such file or directory" ]

# Bad inputs: one message naming the file, exit 1, nothing on standard output, no file written.
printf 'object F: TF\r\n  object B: TButton\r\n    TabOrder = one\r\n  end\r\nend\r\n' >"$tmp/work/bad.dfm"
head -c 300 /dev/urandom >"$tmp/work/noise.dfm"
mkdir -p "$tmp/work/Empty"
while IFS='|' read -r name code_expected message args; do
  # shellcheck disable=SC2086
  eval "run_in \"\$tmp/work\" $args"
  ok=true
  [ "$code" -eq "$code_expected" ] || ok=false
  [ ! -s "$out" ] || ok=false
  [ -z "$message" ] || [ "$err" = "$message" ] || ok=false
  $ok || echo "  got exit $code, stderr: $err"
  check "bad input: $name" $ok
done <<'CASES'
missing form|1|lumivex-convert: Cannot open file C:\nowhere\missing.dfm: No such file or directory|'C:\nowhere\missing.dfm'
a folder without forms|1|lumivex-convert: no form files in Empty|Empty -o Out
not a form|1|noise.dfm: offset 0: error: Invalid stream format: neither a binary form nor a text form|noise.dfm --no-companion
bad value|1|bad.dfm:3: error: 'one' is not a valid integer value.|bad.dfm --no-companion -o Out.pas
output folder missing|1|lumivex-convert: Cannot create file Q:\missing\x.pas|'Sub Folder\plain.dfm' -o 'Q:\missing\x.pas'
unknown choice|2||plain.dfm --events loud
no form, standard input empty|1|<stdin>: offset 0: error: Invalid stream format: neither a binary form nor a text form|
CASES
check "bad input: no output file left" [ ! -e "$tmp/work/Out.pas" ]
check "bad input: no temporary file left" [ -z "$(find "$tmp/work" -name '*.tmp*')" ]

# Inputs are never written, whatever the spelling: Windows names are not case sensitive and
# take either slash, and the file identity (volume serial and file index) sees through that.
cp "$fixtures/plain.pas" "$tmp/work/Sub Folder/plain.pas"
before=$(md5sum <"$tmp/work/Sub Folder/plain.dfm")
run_in "$tmp/work" 'Sub Folder\plain.dfm' --text -o 'SUB FOLDER/PLAIN.DFM'
check "the form file is not replaced through another spelling" \
  [ "$code" -eq 1 -a "$before" = "$(md5sum <"$tmp/work/Sub Folder/plain.dfm")" ]
run_in "$tmp/work" 'Sub Folder\plain.dfm' -o 'sub folder\Plain.PAS'
check "the companion unit is not replaced through another spelling" \
  [ "$code" -eq 1 -a -n "$(grep -a 'is the companion unit' <<<"$err")" ]
run_in "$tmp/work" 'Sub Folder\plain.dfm' --strings prompt
check "prompt needs a console: NUL on standard input is refused" [ "$code" -eq 2 ]
attrib_ro() { chmod a-w "$1"; }
cp "$fixtures/plain.unit" "$tmp/work/Kept.pas"
attrib_ro "$tmp/work/Kept.pas"
run_in "$tmp/work" 'Sub Folder\plain.dfm' -o Kept.pas
ok=false
[ "$code" -eq 1 ] && cmp -s "$tmp/work/Kept.pas" "$fixtures/plain.unit" && ok=true
check "a read-only file is not replaced" $ok
chmod u+w "$tmp/work/Kept.pas"

# Batches: a folder tree with code page names (Parsed From names them in the code page) converts with -r --tree on two workers, each
# unit the one its form gives alone, and the summary line ends the run.
mkdir -p "$tmp/batch/in/Première/Sous" "$tmp/batch/in/Écran" "$tmp/batch/expected"
cp "$fixtures/plain.dfm" "$fixtures/plain.pas" "$tmp/batch/in/Première/"
cp "$fixtures/full.dfm" "$fixtures/full.pas" "$tmp/batch/in/Première/Sous/"
cp "$fixtures/plain.dfm" "$tmp/batch/in/Écran/Screen.dfm"
cp "$fixtures/plain.pas" "$tmp/batch/in/Écran/Screen.pas"
run_in "$tmp/batch" -r --tree -j 2 in -o "$(win "$tmp/batch/out")"
check "batch: exit 0 and the summary" [ "$code" -eq 0 -a "$(tail -n 1 <<<"$err")" = "lumivex-convert: 3 converted, 0 failed, 0 warnings" ]
batch_same=true
for form in Première/plain Première/Sous/full Écran/Screen; do
  (cd "$tmp/batch/in/$(dirname "$form")" && "$wine" "$exe" "$(basename "$form").dfm" \
    -o "$(win "$tmp/batch/expected/$(basename "$form").pas")" </dev/null >/dev/null 2>&1) || batch_same=false
  LC_ALL=C sed -i "s|{  Parsed From: .*  }|{}|" "$tmp/batch/expected/$(basename "$form").pas" 2>/dev/null
  got="$tmp/batch/out/$form.pas"
  [ -s "$got" ] && LC_ALL=C sed "s|{  Parsed From: .*  }|{}|" "$got" | cmp -s - "$tmp/batch/expected/$(basename "$form").pas" ||
    { batch_same=false; echo "  differs or missing: $form.pas"; }
done
check "batch: every unit is the one its form gives alone, in the tree" $batch_same

# -o NUL discards the unit (a device is written, not replaced); --lists modern finds the lists
# beside the .exe.
run_in "$tmp/work" 'Sub Folder\plain.dfm' -o NUL
check "-o NUL: exit 0, nothing left" [ "$code" -eq 0 -a -z "$(find "$tmp/work" -iname 'nul*')" ]
run_in "$fixtures" plain.dfm --no-companion --lists modern
check "--lists modern beside the .exe" [ "$code" -eq 0 -a "$(head -n 1 "$out")" = $'unit\r' ]
run_in "$fixtures" plain.dfm --no-companion --target lcl
check "--target lcl finds its table beside the .exe" \
  [ "$code" -eq 0 -a "$(sed -n 2p "$out")" = $'{$mode delphi}\r' ]

# Settings files at Windows paths.
run_in "$tmp/work" --save-settings 'Sub Folder\formswap.dat' --unlisted none --strings never
run_in "$tmp/work" --show-settings "$(win "$tmp/work/Sub Folder/formswap.dat")"
check "settings file written and read back" [ "$(tr -d '\r' <"$out" | head -n 6 | tr '\n' ' ')" = "f n a f t t " ]

# Every corpus form gives the Linux converter's unit, byte for byte, for either target.
corpus=${LUMIVEX_CORPUS_DIR:-$src/../shared/corpus}
if [ -n "$linux" ] && [ -x "$linux" ] && [ -d "$corpus" ]; then
  differ=()
  total=0
  for form in "$corpus"/*.dfm "$corpus"/*.lfm; do
    [ -e "$form" ] || continue
    total=$((total + 1))
    name=$(basename "$form")
    for target in vcl lcl; do
      (cd "$corpus" && "$linux" "$name" --no-companion --target $target >"$tmp/linux.pas" 2>/dev/null) || true
      (cd "$corpus" && "$wine" "$exe" "$name" --no-companion --target $target >"$tmp/win.pas" 2>/dev/null) || true
      cmp -s "$tmp/linux.pas" "$tmp/win.pas" || differ+=("$name ($target)")
    done
  done
  [ ${#differ[@]} -eq 0 ] || echo "  differ: ${differ[*]}"
  check "corpus: $total forms give the Linux converter's units" [ ${#differ[@]} -eq 0 ]
else
  echo "corpus comparison not run: no Linux converter given or no corpus"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
