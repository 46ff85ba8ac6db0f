/*
 * Gives tests plain Win32 access to message queues, windows, files and screen pixels, and keeps no
 * state between calls. A capture copies a window's rectangle off the screen into 32-bit pixels;
 * the pixel writer turns them into a BMP built whole in memory and hands that to the byte writer.
 * Pumping serves only the calling thread's messages, while the wait for a window to go just sleeps
 * between its checks.
 */
#include "test_util.h"

std::wstring ProgramDir() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring s(path, n);
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, leaving an empty string.
  return s.substr(0, s.find_last_of(L"\\/") + 1);
}

void PumpMessages(DWORD ms) {
  // The tick count wraps, so the loop tests the signed difference: with end 5 and a count of
  // 0xFFFFFFFB it still sees 10 ms left. The queue is drained once even for ms 0, which PumpUntil
  // relies on.
  DWORD end = GetTickCount() + ms;
  do {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    Sleep(5);
  } while ((int)(end - GetTickCount()) > 0);
}

bool WaitAnswering(HWND w, DWORD ms) {
  DWORD_PTR result = 0;
  // WM_NULL asks nothing of the receiver, so a nonzero result only says that its thread handled a
  // message in time; a timeout and a destroyed window both give 0.
  return SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_NORMAL, ms, &result) != 0;
}

bool WaitGone(HWND w, DWORD ms) {
  return WaitFor([w] { return !IsWindow(w); }, ms);
}

std::vector<unsigned char> ReadFileBytes(const std::wstring& path) {
  std::vector<unsigned char> out;
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return out;
  DWORD size = GetFileSize(h, nullptr), n = 0;
  out.resize(size);
  if (size) ReadFile(h, out.data(), size, &n, nullptr);
  CloseHandle(h);
  return out;
}

void WriteFileBytes(const std::wstring& path, const std::vector<unsigned char>& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD n = 0;
  if (!bytes.empty()) WriteFile(h, bytes.data(), (DWORD)bytes.size(), &n, nullptr);
  CloseHandle(h);
}

std::vector<std::wstring> FolderNames(const std::wstring& dir) {
  std::vector<std::wstring> out;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((dir + L"*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    std::wstring n = fd.cFileName;
    if (n != L"." && n != L"..") out.push_back(n);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return out;
}

bool OursInForeground() {
  DWORD pid = 0;
  HWND fg = GetForegroundWindow();
  if (fg) GetWindowThreadProcessId(fg, &pid);
  return fg && pid == GetCurrentProcessId();
}

void WriteReviewPicture(HWND dlg, const std::wstring& name) {
  // The picture is read from the screen, so a window lying over this one would appear in it.
  SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  PumpMessages(30);
  RECT r;
  GetWindowRect(dlg, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  HDC screen = GetDC(nullptr), mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  // On top only while it is read: other tests' programs show their windows on the same screen.
  SetWindowPos(dlg, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // GetDIBits needs the bitmap selected into no device context.
  SelectObject(mem, old);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w, bi.bmiHeader.biHeight = -h;  // rows top-down
  bi.bmiHeader.biPlanes = 1, bi.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> px((size_t)w * h);
  GetDIBits(mem, bmp, 0, h, px.data(), &bi, DIB_RGB_COLORS);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  WriteReviewPixels(px, w, h, name);
}

void WriteReviewPixels(const std::vector<uint32_t>& px, int w, int h, const std::wstring& name) {
  if (w <= 0 || h <= 0 || px.size() != (size_t)w * h) return;
  // BMP rows are padded to a multiple of 4 bytes: w 5 gives 15 bytes, rounded up to 16.
  const int stride = (w * 3 + 3) & ~3;
  std::vector<unsigned char> file(54 + (size_t)stride * h);
  for (int y = 0; y < h; y++) {  // a BMP's rows go bottom-up
    unsigned char* row = file.data() + 54 + (size_t)stride * (h - 1 - y);
    for (int x = 0; x < w; x++) {
      const uint32_t c = px[(size_t)y * w + x];
      row[3 * x] = c & 0xFF, row[3 * x + 1] = (c >> 8) & 0xFF, row[3 * x + 2] = (c >> 16) & 0xFF;
    }
  }
  BITMAPINFOHEADER bh = {};
  bh.biSize = sizeof bh;
  bh.biWidth = w, bh.biHeight = h;
  bh.biPlanes = 1, bh.biBitCount = 24;
  BITMAPFILEHEADER fh = {0x4D42, (DWORD)file.size(), 0, 0, 54};
  memcpy(file.data(), &fh, 14);
  memcpy(file.data() + 14, &bh, 40);
  const std::wstring dir = ProgramDir() + L"..\\review\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  WriteFileBytes(dir + name, file);
}
