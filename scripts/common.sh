# Shared by scripts/run and scripts/test: build folder, Wine prefix and display.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export ZORV_BUILD=${ZORV_BUILD:-$here/build}
export WINEARCH=win32
export WINEPREFIX=$ZORV_BUILD/wineprefix
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

zorv_build() {
  cmake -S "$here" -B "$ZORV_BUILD" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$ZORV_BUILD" -j"$(nproc)"
}

# A display for Wine's windows: the user's, or an Xvfb of our own.
zorv_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  local n=$((100 + $$ % 400))  # spread parallel runs over distinct displays
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  ZORV_XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  echo "Xvfb started on display $DISPLAY"
}

# One Wine server kept warm for the whole run; the prefix is made on first use.
zorv_wine_up() {
  mkdir -p "$WINEPREFIX"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the Wine prefix in $WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
  fi
  wineserver -p >/dev/null 2>&1 &
  # Wine starts its background services with the first program; start them here, detached,
  # so they do not inherit a test's output pipe and keep CTest waiting for it to close.
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
  # Without a window manager (Xvfb) Wine waits about two seconds on every closing box unless
  # it manages its windows itself.
  if ! grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 || true
  fi
}

zorv_cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "${ZORV_XVFB_PID:-}" ] && kill "$ZORV_XVFB_PID" 2>/dev/null || true
}
