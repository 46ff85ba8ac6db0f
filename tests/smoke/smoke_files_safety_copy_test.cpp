// An open that fails and cannot give back a layout that carries its data files: the copy its message names opens.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "smoke/smoke_carried.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

/** The RVA of a function of the program's image, from its COFF symbol table read through file; 0 when not there. */
uint32_t FunctionRva(HANDLE file, const char* symbol) {
  const DWORD size = GetFileSize(file, nullptr);
  std::vector<unsigned char> b(size);
  DWORD got = 0;
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  if (size < 0x40 || !ReadFile(file, b.data(), size, &got, nullptr) || got != size) return 0;
  const uint32_t pe = *(const uint32_t*)&b[0x3C];
  if (pe + 24 > size) return 0;
  const auto* fh = (const IMAGE_FILE_HEADER*)&b[pe + 4];
  const auto* sec = (const IMAGE_SECTION_HEADER*)&b[pe + 24 + fh->SizeOfOptionalHeader];
  const uint32_t at = fh->PointerToSymbolTable, count = fh->NumberOfSymbols;
  if (!at || at + (uint64_t)count * 18 > size) return 0;
  const char* strings = (const char*)&b[at + count * 18];
  const std::string want = symbol, want32 = std::string("_") + symbol;  // 32-bit names carry a leading underscore
  for (uint32_t i = 0; i < count; i++) {
    const unsigned char* s = &b[at + i * 18];
    const int16_t section = *(const int16_t*)(s + 12);
    std::string name;
    if (*(const uint32_t*)s == 0) name = strings + *(const uint32_t*)(s + 4);
    else name.assign((const char*)s, strnlen((const char*)s, 8));
    if (section > 0 && section <= fh->NumberOfSections && (name == want || name == want32))
      return sec[section - 1].VirtualAddress + *(const uint32_t*)(s + 8);
    i += s[17];  // its auxiliary records
  }
  return 0;
}

/**
 * Stops the started program once, as a debugger does, when it enters one of its functions, and does what the test does
 * there before the program goes on: the test's way to let a step of the program fail at one moment only. The debugger
 * is a thread of its own, which attaches, reads the program's debug events and detaches again.
 */
class StopOnce {
 public:
  StopOnce(DWORD pid, const char* symbol, std::function<void()> there) : pid_(pid), symbol_(symbol), there_(there) {
    thread_ = std::thread([this] { Run(); });
    WaitFor([&] { return armed_ || ended_; });
  }
  ~StopOnce() {
    stop_ = true;
    thread_.join();
  }
  bool Armed() const { return armed_; }
  bool Stopped() const { return stopped_; }

 private:
  void Run() {
    if (!DebugActiveProcess(pid_)) {
      ended_ = true;
      return;
    }
    DebugSetProcessKillOnExit(FALSE);
    HANDLE process = nullptr;
    unsigned char* at = nullptr;
    unsigned char kept = 0;
    while (!stop_) {
      DEBUG_EVENT ev;
      if (!WaitForDebugEvent(&ev, 50)) continue;
      DWORD answer = DBG_CONTINUE;
      bool done = false;
      switch (ev.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT: {
          process = ev.u.CreateProcessInfo.hProcess;
          const uint32_t rva = FunctionRva(ev.u.CreateProcessInfo.hFile, symbol_);
          if (ev.u.CreateProcessInfo.hFile) CloseHandle(ev.u.CreateProcessInfo.hFile);
          const unsigned char stop = 0xCC;  // a breakpoint
          if (rva) at = (unsigned char*)ev.u.CreateProcessInfo.lpBaseOfImage + rva;
          if (at && ReadProcessMemory(process, at, &kept, 1, nullptr) &&
              WriteProcessMemory(process, at, &stop, 1, nullptr)) {
            FlushInstructionCache(process, at, 1);
            armed_ = true;
          }
          done = !armed_;
          break;
        }
        case LOAD_DLL_DEBUG_EVENT:
          if (ev.u.LoadDll.hFile) CloseHandle(ev.u.LoadDll.hFile);
          break;
        case EXCEPTION_DEBUG_EVENT:
          if (ev.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) {
            answer = DBG_EXCEPTION_NOT_HANDLED;
          } else if (armed_ && ev.u.Exception.ExceptionRecord.ExceptionAddress == at) {
            // The function's own first byte back, and the thread back on it.
            WriteProcessMemory(process, at, &kept, 1, nullptr);
            FlushInstructionCache(process, at, 1);
            armed_ = false;
            if (HANDLE th = OpenThread(THREAD_GET_CONTEXT | THREAD_SET_CONTEXT, FALSE, ev.dwThreadId)) {
              CONTEXT c = {};
              c.ContextFlags = CONTEXT_CONTROL;
              GetThreadContext(th, &c);
#ifdef _WIN64
              c.Rip = (DWORD64)at;
#else
              c.Eip = (DWORD)(uintptr_t)at;
#endif
              SetThreadContext(th, &c);
              CloseHandle(th);
            }
            there_();
            stopped_ = true;
            done = true;
          }
          break;
        case EXIT_PROCESS_DEBUG_EVENT:
          done = true;
          break;
        default:
          break;
      }
      ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, answer);
      if (done) break;
    }
    if (armed_ && process) {  // never reached: the program goes on as it was
      WriteProcessMemory(process, at, &kept, 1, nullptr);
      FlushInstructionCache(process, at, 1);
      armed_ = false;
    }
    DebugActiveProcessStop(pid_);
    ended_ = true;
  }

  DWORD pid_;
  const char* symbol_;
  std::function<void()> there_;
  std::thread thread_;
  std::atomic<bool> armed_{false}, stopped_{false}, ended_{false}, stop_{false};
};

// The layout in hand carries its data files; an open of another layout fails (its vehicles have no set), and giving
// the layout back fails too, as its safety copy cannot be read at that moment (another program holds it, and lets it
// go just after). The message names the copy, made whole; the user opens it where it lies, and it is the layout that
// was in hand.
TEST(SafetyCopy, TheCopyOfALayoutThatCarriesItsFilesOpens) {
  // On the CPU emulator (32-bit programs on a 64-bit kernel that runs none) the program never stops at the breakpoint
  // the test writes into it, so the moment this test needs cannot be made there.
  if (sizeof(void*) == 4 && _wgetenv(L"ZORV_CPU_EMULATED"))
    GTEST_SKIP() << "the program cannot be stopped on the CPU emulator";
  FolderWithAFailingOpen(L"r85_copy\\");
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r85_copy\\", L"mine.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  ASSERT_TRUE(CaptionNames(p.main, L"mine.nt3", kWaitMs)) << "the layout is not loaded";
  Picture(p);  // its symbols drawn from the bank

  std::vector<Locked> locks;
  HWND note = OpenNextLockingTheCopy(p, &locks);
  ASSERT_NE(note, nullptr);
  ASSERT_FALSE(locks.empty()) << "no safety copy in the temporary folder";
  std::wstring named;
  {
    // The vehicle sets go back into place once the give-back has read the copy, before the copy is made whole.
    StopOnce back(p.pi.dwProcessId, "_Z13GrafikPutBackv", [&] {
      for (Locked& l : locks) CloseHandle(l.file);
      locks.clear();
    });
    ASSERT_TRUE(back.Armed()) << "the program cannot be stopped where the layout goes back";
    ASSERT_TRUE(Press(note, IDOK));
    HWND box = BoxNumbered(p.pi.dwProcessId, L"162");
    EXPECT_TRUE(back.Stopped());
    ASSERT_NE(box, nullptr) << "no message that names the copy";
    const std::wstring text = ChildTexts(box);
    const size_t q1 = text.find(L'"'), q2 = text.rfind(L'"');
    ASSERT_TRUE(q1 != std::wstring::npos && q2 > q1) << Narrow(text);
    named = text.substr(q1 + 1, q2 - q1 - 1);
    WriteScreenPicture(L"r85_copy_named.bmp");
    ASSERT_TRUE(Press(box, IDOK));
  }
  for (const Locked& l : locks) CloseHandle(l.file);
  EXPECT_TRUE(Answer(p, L"109", IDOK)) << "the open did not fail";
  ASSERT_TRUE(WaitFor([&] { return Caption(p.main).find(L"mine.nt3") == std::wstring::npos; }))
      << "the layout in hand is still named";

  // The user opens the copy the message named, where it lies. It carries no data files: the bank its symbols come from
  // lies beside the layout, not beside the copy, and the load says so (287); the symbols show as placeholders.
  std::vector<std::wstring> boxes;
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(257, 0), 0);
  HWND open = FileDialogOf(p.pi.dwProcessId);
  ASSERT_NE(open, nullptr) << "no file dialog";
  ASSERT_TRUE(TypeFileName(open, named.c_str()));
  CommandAnsweringBoxes(p.pi.dwProcessId, p.main, -1, &boxes);
  for (const std::wstring& c : boxes)
    if (c.find(L"No. 287") == std::wstring::npos) ADD_FAILURE() << "a box: " << Narrow(c);
  const std::wstring file = named.substr(named.find_last_of(L'\\') + 1);
  EXPECT_TRUE(CaptionNames(p.main, file.c_str(), kWaitMs)) << "the copy did not open: " << Narrow(Caption(p.main));
  int w = 0, h = 0;
  ClientPixels(p.edit, &w, &h);
  const std::vector<COLORREF> px = Settled(p.edit, 0, 0, w, h);
  EXPECT_GT(std::count(px.begin(), px.end(), kPlaceholder), 0) << "the copy does not show the layout's symbols";
  WriteScreenPicture(L"r85_copy_opened.bmp");
  DeleteFileW(named.c_str());
}

}  // namespace
