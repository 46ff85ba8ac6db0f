#!/usr/bin/env bash
# A test program that dies before its first test says why, through the wrapper CTest runs it with and
# read through a pipe as CTest reads it: the exit code, and the crash or exception with its place.
# Argument: the test program. WINEPREFIX and WINEARCH name the prefix and architecture.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
prog=$1
name=${prog##*/}
fails=0
check() {  # way to die, expected exit code, patterns the output must hold
  local way=$1 want=$2 out rc p
  shift 2
  out=$(ZORV_TEST_DIE=$way "$here/scripts/wine-exec" "$prog" 2>&1)
  rc=$?
  [ "$rc" = "$want" ] || { echo "$way: exit code $rc, want $want"; fails=$((fails + 1)); }
  for p in "$@"; do
    if ! grep -qF -- "$p" <<<"$out"; then
      echo "$way: the output lacks [$p]"
      fails=$((fails + 1))
    fi
  done
  [ "$fails" = 0 ] || printf '%s: the output was:\n%s\n' "$way" "$out"
}
# A crash ends the program with the exception's code, whose low byte the Wine loader passes on.
crashCode=0xc0000005 crashExit=5 crashMore=("writing address 0000")
. "$here/scripts/common.sh"
if [ "${WINEARCH:-}" = win32 ] && zorv_win32_emulated; then
  # On the CPU emulator the bad write reaches Wine without its fault's kind, so Wine reports it as an
  # illegal instruction at the same place; the report still names the crash, its place and the moment.
  crashCode=0xc000001d crashExit=29 crashMore=()
fi
check crash "$crashExit" "crashed: exception $crashCode at $name+0x" "${crashMore[@]}" "before its first test" \
  "wine-exec: $name ended with exit code $crashExit"
# The frames of a throw reach the program's own code on x86-64; the 32-bit walk stops in the run-time's
# throw, which keeps no frame chain, so there the exception's text and the test are what is named.
throwPlace=("from $name+0x")
[ "${WINEARCH:-}" = win32 ] && throwPlace=()
check throw 3 "uncaught C++ exception: ZORV_TEST_DIE asked for an exception" "before its first test" \
  "${throwPlace[@]}" "wine-exec: $name ended with exit code 3"
check exit 7 "exits before its tests are done" "before its first test" "wine-exec: $name ended with exit code 7"
echo "$fails failed"
[ "$fails" = 0 ]
