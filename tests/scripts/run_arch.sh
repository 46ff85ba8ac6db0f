#!/usr/bin/env bash
# The architecture scripts/run starts, on the three kinds of machine: one that runs 32-bit programs
# itself, one where they run only on the CPU emulator, and one that runs none.
set -uo pipefail
. "$(dirname "$0")/../../scripts/common.sh"
fails=0
emulated=1 runs32=0
zorv_win32_emulated() { return "$emulated"; }
zorv_can_run_win32() { [ "$runs32" = 0 ] || { echo "the 32-bit Wine loader is not installed"; return 1; }; }
check() {  # emulated (0 yes, 1 no), runs 32-bit (0 yes, 1 no), expected output
  local got
  emulated=$1 runs32=$2
  got=$(zorv_run_arch)
  if [ "$got" != "$3" ]; then
    echo "emulated=$1 runs32=$2: got [$got], want [$3]"
    fails=$((fails + 1))
  fi
}
check 1 0 "win32"
check 0 0 $'win64\n32-bit programs run here only on the CPU emulator (qemu-i386), several times slower'
check 1 1 $'win64\nthe 32-bit Wine loader is not installed'
echo "$((3 - fails)) passed, $fails failed"
[ "$fails" = 0 ]
