#!/usr/bin/env bash
# The bash completion of quelmire-convert: for each command line typed so far, the words offered.
# Run in a private temporary folder with two tables and a note, none of the system's files.
set -u
shopt -s extglob
source "$1"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" && touch effects.csv more.tsv notes.md
failures=0
check() {  # expected words, then the command line's words with the cursor on the last
  local expected=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _quelmire_convert 2>/dev/null
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  if [ "$got" != "$expected" ]; then
    echo "FAIL: '$*' offers '$got', not '$expected'"
    failures=$((failures + 1))
  fi
}
check "damages parameters " quelmire-convert ""
check "damages " quelmire-convert da
check "csv json text tsv " quelmire-convert damages -f ""
check "semicolon " quelmire-convert damages --delimiter s
check "--decimal-comma --delimiter " quelmire-convert parameters --de
check "effects.csv more.tsv " quelmire-convert damages ""
check "effects.csv " quelmire-convert damages -t e
check "notes.md " quelmire-convert damages -o n
[ "$failures" -eq 0 ] && echo "bash completion: all offered as expected"
exit "$failures"
