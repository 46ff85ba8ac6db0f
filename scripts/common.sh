# Shared by scripts/run and scripts/test: build folders, Wine prefixes and the display.
# Each architecture has a build folder and a Wine prefix of its own:
#   win32: build/win32, 32-bit x86 programs (the release programs), 32-bit Wine
#   win64: build/win64, x86-64 programs, 64-bit Wine
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
ZORV_BUILD_ROOT=${ZORV_BUILD_ROOT:-$here/build}

# Selects an architecture: its build folder, prefix, toolchain and Wine loader.
zorv_arch() {
  ZORV_ARCH=$1
  export ZORV_BUILD=$ZORV_BUILD_ROOT/$1
  export WINEPREFIX=$ZORV_BUILD/wineprefix
  export WINEARCH=$1
  case $1 in
    win32) ZORV_TOOLCHAIN=$here/cmake/mingw-i686.cmake ;;
    win64) ZORV_TOOLCHAIN=$here/cmake/mingw-x86_64.cmake ;;
  esac
  ZORV_WINE=$("$here/scripts/wine-exec" --loader)
}

# Whether this machine runs 32-bit Windows programs: tried with a real one, the 32-bit prefix's own
# cmd.exe (which makes the prefix on first use), not guessed from the loader's version, which also
# answers on an emulator that then crashes inside Wine. Prints why not.
zorv_can_run_win32() {
  local loader=/usr/lib/wine/wine out prefix=$ZORV_BUILD_ROOT/win32/wineprefix
  [ -x "$loader" ] || { echo "the 32-bit Wine loader ($loader) is not installed"; return 1; }
  if ! out=$("$loader" --version 2>&1); then
    echo "this machine's kernel runs no 32-bit programs (${out##*: })"
    return 1
  fi
  mkdir -p "$prefix"
  # Into a file: the services the program starts would hold a pipe open after it ends.
  WINEPREFIX=$prefix WINEARCH=win32 timeout -k 10 600 "$loader" cmd.exe /c echo zorv32 \
    </dev/null >"$prefix/check.out" 2>&1
  # They end with it, before a test run starts its own.
  WINEPREFIX=$prefix timeout 60 /usr/lib/wine/wineserver -w >/dev/null 2>&1
  out=$(tr -d '\r' <"$prefix/check.out")
  rm -f "$prefix/check.out"
  if ! grep -qx zorv32 <<<"$out"; then
    echo "32-bit Wine runs no Windows program here (${out##*$'\n'})"
    return 1
  fi
}

# The binfmt_misc entries (names) that take 32-bit x86 ELF files.
zorv_i386_entries() {
  local e
  for e in /proc/sys/fs/binfmt_misc/*; do
    case ${e##*/} in register | status | '*') continue ;; esac
    grep -q '^magic 7f454c46010101\(00\)\{9\}0[23]000300' "$e" 2>/dev/null && echo "${e##*/}"
  done
  return 0
}

# Whether 32-bit programs run on a CPU emulator: an enabled binfmt entry takes them.
zorv_win32_emulated() {
  local e
  for e in $(zorv_i386_entries); do grep -qx enabled "/proc/sys/fs/binfmt_misc/$e" && return 0; done
  return 1
}

# The architecture that scripts/run starts: win32 where this machine runs 32-bit programs itself, else
# win64, also where they run only on the CPU emulator (several times slower than the 64-bit program,
# which runs natively). Prints the architecture and, for win64, a second line saying why.
zorv_run_arch() {
  local why
  if zorv_win32_emulated; then
    printf 'win64\n32-bit programs run here only on the CPU emulator (qemu-i386), several times slower\n'
  elif why=$(zorv_can_run_win32); then
    echo win32
  else
    printf 'win64\n%s\n' "$why"
  fi
}

zorv_build() {
  # A compiler cache, where installed, makes rebuilds of other checkouts and later runs cheap; paths
  # under the checkout's parent are hashed relative, so worktrees beside each other share it.
  local launcher=""
  if command -v ccache >/dev/null 2>&1; then
    launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$here")}
    export CCACHE_NOHASHDIR=1
    # The system headers come precompiled: the cache takes such files only when told to.
    export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
  fi
  cmake -S "$here" -B "$ZORV_BUILD" -DCMAKE_TOOLCHAIN_FILE="$ZORV_TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release $launcher >/dev/null
  # Targets given build those alone (and what they need); none builds everything.
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$ZORV_BUILD" -j"${ZORV_JOBS:-$(nproc)}" "${targets[@]}"
}

# A display for Wine's windows: the user's, or an Xvfb of our own.
zorv_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  # The server picks a free display number itself and writes it once it listens: runs started at the
  # same moment (the tests' own desktops) can never take the same one.
  local f n
  f=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$f" >/dev/null 2>&1 &
  ZORV_XVFB_PID=$!
  for _ in $(seq 300); do [ -s "$f" ] && break; kill -0 "$ZORV_XVFB_PID" 2>/dev/null || break; sleep 0.1; done
  n=$(head -n 1 "$f")
  rm -f "$f"
  [ -n "$n" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$n"
  echo "Xvfb started on display $DISPLAY"
}

# One Wine server kept warm per prefix for the whole run; the prefix is made on first use.
zorv_wine_up() {
  mkdir -p "$WINEPREFIX"
  ZORV_PREFIXES="${ZORV_PREFIXES:-} $WINEPREFIX"
  # Started before any program, and waited for (it returns once it listens). A program finds or starts a
  # server of its own that ends with the last program; `wineserver -p` beside it does nothing. Such a
  # server (wineboot's, in a prefix made here) ends with the desktop and services whenever no program runs
  # for a second, and the test programs started next build a new server, desktop and clipboard manager
  # all at once, beside the old ones' end.
  /usr/lib/wine/wineserver -p >/dev/null 2>&1
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the $WINEARCH Wine prefix in $WINEPREFIX"
    "$ZORV_WINE" wineboot.exe -i </dev/null >/dev/null 2>&1 || true
  fi
  # Wine starts its background services with the first program; start them here, detached,
  # so they do not inherit a test's output pipe and keep CTest waiting for it to close.
  "$ZORV_WINE" cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
  # Without a window manager (Xvfb) Wine waits about two seconds on every closing box unless
  # it manages its windows itself.
  if ! grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    "$ZORV_WINE" reg.exe add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 || true
  fi
  # A program that crashes ends at once instead of waiting in the debugger until CTest's time-out.
  if ! grep -q '"Debugger"=""' "$WINEPREFIX/system.reg" 2>/dev/null; then
    "$ZORV_WINE" reg.exe add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f \
      </dev/null >/dev/null 2>&1 || true
  fi
  # One program stays in the prefix for the whole run (a command interpreter waiting on a pipe nobody writes
  # to): with none, the desktop and services end whenever no test program runs for a moment, and a program
  # started just then, as the next entry's is, can be ended by Wine before it runs a line.
  # (Off with ZORV_KEEPER=0: a desktop of its own runs one test program, which keeps its session itself.)
  [ "${ZORV_KEEPER:-1}" = 0 ] && return 0
  local fifo="$WINEPREFIX/keeper.fifo" fd
  rm -f "$fifo" && mkfifo "$fifo" || return 0
  "$ZORV_WINE" cmd.exe /c pause <"$fifo" >/dev/null 2>&1 &
  exec {fd}>"$fifo"
  ZORV_KEEPER_FDS="${ZORV_KEEPER_FDS:-} $fd"
}

zorv_cleanup() {
  local p fd
  for p in ${ZORV_PREFIXES:-}; do WINEPREFIX=$p /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true; done
  for fd in ${ZORV_KEEPER_FDS:-}; do eval "exec $fd>&-"; done
  [ -n "${ZORV_XVFB_PID:-}" ] && kill "$ZORV_XVFB_PID" 2>/dev/null || true
}
