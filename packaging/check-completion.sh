#!/usr/bin/env bash
# Checks the completion scripts of lumivex-convert: bash registers them
# (complete -p) and completes options, choices and form files from them; zsh
# and fish, where installed, read them without error.
#   packaging/check-completion.sh COMPLETION_DIR LUMIVEX_CONVERT
set -euo pipefail

dir=$1
program=$2
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The scripts are those the program prints.
cmp -s "$dir/lumivex-convert" <("$program" --completion bash) || fail "the bash script is not the program's"

registered=$(bash -c 'source "$1" && complete -p lumivex-convert' _ "$dir/lumivex-convert") ||
  fail "bash cannot source the script"
[ "$registered" = "complete -o filenames -F _lumivex_convert lumivex-convert" ] ||
  fail "complete -p says: $registered"

# COMP_WORDS as bash would set them; prints the candidates.
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _lumivex_convert; printf "%s\n" "${COMPREPLY[@]}"' _ "$dir/lumivex-convert" "$@"
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/Main.dfm" "$work/notes.txt"
while IFS='|' read -r name expected words; do
  read -r -a list <<<"$words"
  for i in "${!list[@]}"; do [ "${list[$i]}" != "''" ] || list[$i]=""; done  # '' is the empty word
  got=$(cd "$work" && complete_words lumivex-convert "${list[@]}" | sort | tr '\n' ' ')
  [ "$got" = "$expected" ] || fail "$name: '$got', not '$expected'"
done <<'CASES'
options|--events |--eve
a short option|-j |-j
choices of --events|code comment |--events ''
choices after a prefix|modern |--lists m
choices of --target|lcl vcl |--target ''
form files only|Main.dfm |''
CASES

if command -v zsh >/dev/null; then
  zsh -n "$dir/_lumivex-convert" || fail "zsh cannot read _lumivex-convert"
fi
if command -v fish >/dev/null; then
  fish --no-execute "$dir/lumivex-convert.fish" || fail "fish cannot read lumivex-convert.fish"
fi

[ "$failures" -eq 0 ] || exit 1
echo "Completion scripts are sound"
