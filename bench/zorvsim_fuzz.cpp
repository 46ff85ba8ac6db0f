/**
 * @file zorvsim_fuzz.cpp The real program under random use. Starts zorvsim.exe (on the demo layout and on a
 * generated layout with hundreds of trains) as its debugger and sends it random user actions from a seed:
 * the commands of the dispatcher's table and the menus, keys, mouse clicks and drags in the edit windows,
 * context menus, palette choices, dialogs answered with random values (valid and invalid) or cancelled,
 * block copy and paste with the copied text and with damaged texts on the clipboard, stretches of the layout
 * with trains leaving their depots, save, open of saved and of damaged files, New, run and stop, speed changes,
 * windows opened and closed.
 *
 * Watches for the process gone (a crash: the exception and a backtrace from the debug events), no answer
 * to a message within 10 s (a hang: its main thread worked 10 s of processor time, or stood still for 10 s
 * while the machine could run it; a program only slowed down by a busy machine is waited for and counted),
 * a text of a window or box that is a missing-text code, the program's memory growing without bound, a
 * saved layout the program refuses to load again or that, saved again at once, differs from itself in a
 * record of the layout (but for the sets its load loads for the trains' vehicles: bench/resave_check.h), and a
 * program that does not end cleanly (exit code 0,
 * options file written) when closed. On a fault it writes the seed,
 * the last 200 actions and the crash report to fault_<seed>.txt in the work folder and exits with 1.
 *
 * Action i of a run is drawn from (seed, i) alone, so the same seed gives the same run, and a list of
 * action numbers replays those actions alone (to cut a fault down): see Usage().
 */
#include <windows.h>
#include <dbghelp.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "bench/crlf_lines.h"
#include "bench/resave_check.h"
#include "files/genl.h"
#include "files/netfile.h"
#include "network/dep.h"
#include "network/modules.h"
#include "network/netz.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "platform/text.h"
#include "shell/startup.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "tests/support/ring_layout.h"
#include "ui/classes.h"

namespace {

const DWORD kHangMs = 10000;          // no answer within this is a hang
// The system's help viewer loads its control, the help file and its pages on the program's thread: under Wine
// on a busy machine that alone has taken more than 10 s. While it may still load, the limit is this.
const DWORD kHelpMs = 60000;
DWORD gHelpUntil = 0;  // tick count until which the help viewer may be loading

DWORD HangLimit() { return (int)(gHelpUntil - GetTickCount()) > 0 ? kHelpMs : kHangMs; }
void HelpAsked() { gHelpUntil = GetTickCount() + kHelpMs; }
int gSessionActions = 400;            // actions of one program session before it is closed and started anew
const int kLogActions = 200;          // actions kept for the fault report
const size_t kMemCeiling = 1500u << 20;  // private bytes above this are growth without bound
const size_t kMemGrowth = 400u << 20;    // nor may an emptied layout hold this much more than the first did

//--- Options and output

struct Options {
  double seconds = 60;       // <= 0: no time bound
  uint32_t seed = 0;
  std::wstring dir;          // work folder, ending in a backslash
  int layout = 2;            // 0 demo, 1 generated, 2 both in turn
  long long actions = 0;     // > 0: stop after this many
  std::vector<long long> replay;  // action numbers to run alone, in order
} gOpt;

std::wstring gProgramDir;
std::wstring gInstallDir;  // the program and its data files, copied: what it writes stays in the work folder
FILE* gOut = stdout;

void Say(const char* fmt, ...) {
  va_list a;
  va_start(a, fmt);
  vfprintf(gOut, fmt, a);
  va_end(a);
  fflush(gOut);
}

std::string Narrow(const std::wstring& w) {
  std::string s;
  for (wchar_t c : w) s += (c >= 32 && c < 127) ? (char)c : c == L'\n' ? '|' : c == L'\r' ? ' ' : '?';
  return s;
}

//--- Random numbers: every action draws from its own generator, made from the seed and its number

struct Rng {
  uint64_t s;
  uint32_t Next() {
    s += 0x9E3779B97F4A7C15ull;
    uint64_t z = s;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return (uint32_t)((z ^ (z >> 31)) >> 32);
  }
  uint32_t Below(uint32_t n) { return n ? Next() % n : 0; }
  int In(int lo, int hi) { return lo + (int)Below((uint32_t)(hi - lo + 1)); }
  bool Pct(int p) { return (int)Below(100) < p; }
  template <class T, size_t N>
  const T& Pick(const T (&a)[N]) { return a[Below(N)]; }
};

Rng ActionRng(long long i) { return Rng{((uint64_t)gOpt.seed << 32) ^ (uint64_t)i * 0x2545F4914F6CDD1Dull}; }

//--- The action log: one entry per action with what it did and what answered it

std::deque<std::string> gLog;
long long gActionNo = 0;
bool gTrace = false;  // ZORV_FUZZ_TRACE set: every action and answer is printed as it happens

void Note(const char* fmt, ...) {
  char buf[1024];
  va_list a;
  va_start(a, fmt);
  vsnprintf(buf, sizeof buf, fmt, a);
  va_end(a);
  if (gTrace) Say("    %s  [%lu]\n", buf, (unsigned long)GetTickCount());
  if (gLog.empty()) gLog.push_back("");
  if (!gLog.back().empty()) gLog.back() += "\n    ";
  gLog.back() += buf;
}

void BeginAction(long long i, const char* what) {
  gActionNo = i;
  char head[64];
  snprintf(head, sizeof head, "#%lld ", i);
  gLog.push_back(head + std::string(what));
  if (gTrace) Say("%s  [%lu]\n", gLog.back().c_str(), (unsigned long)GetTickCount());
  while (gLog.size() > (size_t)kLogActions) gLog.pop_front();
}

//--- The program as a debuggee: crashes are seen as debug events with the faulting thread's stack

struct Module {
  uint64_t base, size;
  std::wstring name;
};

struct Child {
  PROCESS_INFORMATION pi = {};
  HANDLE ready = nullptr;  // set when the process runs (or could not start)
  volatile LONG ended = 0;
  volatile LONG faulted = 0;  // a fault in the program's own code or its C library, even one the system caught
  DWORD exitCode = 0;
  std::wstring cmd, cwd;
  CRITICAL_SECTION cs;
  std::string crash;       // the second-chance exception with its backtrace
  std::string lastFirst;   // the last first-chance access violation, kept in case nothing else is told
  std::vector<Module> modules;
  HANDLE mainThread = nullptr;  // the program's first thread, its windows' own
} gChild;

/** Symbols of zorvsim.exe from its COFF symbol table: (RVA, name), sorted. */
std::vector<std::pair<uint32_t, std::string>> gSyms;
uint32_t gRunFlagRva = 0;  // the program's run flag (the simulation runs), 0 when its symbol is not found

void LoadSymbols(const std::wstring& exe) {
  gSyms.clear();
  HANDLE f = CreateFileW(exe.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  DWORD size = GetFileSize(f, nullptr), got = 0;
  std::vector<uint8_t> b(size);
  ReadFile(f, b.data(), size, &got, nullptr);
  CloseHandle(f);
  if (got != size || size < 0x40) return;
  const uint32_t pe = *(const uint32_t*)&b[0x3C];
  if (pe + 24 > size) return;
  const auto* fh = (const IMAGE_FILE_HEADER*)&b[pe + 4];
  const auto* sec = (const IMAGE_SECTION_HEADER*)&b[pe + 24 + fh->SizeOfOptionalHeader];
  const uint32_t symAt = fh->PointerToSymbolTable, count = fh->NumberOfSymbols;
  if (!symAt || symAt + (uint64_t)count * 18 > size) return;
  const char* strings = (const char*)&b[symAt + count * 18];
  for (uint32_t i = 0; i < count; i++) {
    const uint8_t* s = &b[symAt + i * 18];
    const int16_t section = *(const int16_t*)(s + 12);
    const uint8_t cls = s[16], aux = s[17];
    const bool code = section > 0 && section <= fh->NumberOfSections &&
                      (sec[section - 1].Characteristics & IMAGE_SCN_CNT_CODE);
    if (section > 0 && section <= fh->NumberOfSections && (cls == 2 || cls == 3)) {
      std::string name;
      if (*(const uint32_t*)s == 0) name = strings + *(const uint32_t*)(s + 4);
      else name.assign((const char*)s, strnlen((const char*)s, 8));
      // The run flag of the editor flags (32-bit symbols carry a leading underscore).
      static const std::string kRunFlag = "_ZN12_GLOBAL__N_18gRunningE";
      if (!code && (name == kRunFlag || name == "_" + kRunFlag))
        gRunFlagRva = sec[section - 1].VirtualAddress + *(const uint32_t*)(s + 8);
      if (code && !name.empty() && name[0] != '.') {
        int st = 0;
        char* d = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &st);
        if (d) {
          name = d;
          free(d);
        }
        gSyms.push_back({sec[section - 1].VirtualAddress + *(const uint32_t*)(s + 8), name});
      }
    }
    i += aux;
  }
  std::sort(gSyms.begin(), gSyms.end());
}

/** "module+offset (function+offset)" for an address in the debuggee. */
std::string Where(uint64_t addr) {
  char buf[512];
  for (const Module& m : gChild.modules) {
    if (addr < m.base || addr >= m.base + m.size) continue;
    std::wstring n = m.name.substr(m.name.find_last_of(L"\\/") + 1);
    snprintf(buf, sizeof buf, "%s+0x%llx", Narrow(n).c_str(), (unsigned long long)(addr - m.base));
    std::string out = buf;
    if (&m == &gChild.modules[0] && !gSyms.empty()) {
      const uint32_t rva = (uint32_t)(addr - m.base);
      auto it = std::upper_bound(gSyms.begin(), gSyms.end(), std::make_pair(rva, std::string("\xff")));
      if (it != gSyms.begin()) {
        --it;
        snprintf(buf, sizeof buf, " (%s+0x%x)", it->second.c_str(), rva - it->first);
        out += buf;
      }
    }
    return out;
  }
  snprintf(buf, sizeof buf, "0x%llx", (unsigned long long)addr);
  return buf;
}

/** The faulting thread's stack: the frames found by the unwind tables, and return addresses into the
 *  program found on the stack where those end. */
std::string Backtrace(HANDLE thread) {
  CONTEXT c = {};
  c.ContextFlags = CONTEXT_FULL;
  if (!GetThreadContext(thread, &c)) return "  (no thread context)\n";
#ifdef _WIN64
  const uint64_t pc = c.Rip, sp = c.Rsp;
  typedef uint64_t Word;
#else
  const uint64_t pc = c.Eip, sp = c.Esp;
  typedef uint32_t Word;
#endif
  std::string out;
  char line[640];
  snprintf(line, sizeof line, "  pc %s\n  sp 0x%llx\n", Where(pc).c_str(), (unsigned long long)sp);
  out += line;
  // The frames as the unwind tables give them.
  static bool symbols = SymInitialize(gChild.pi.hProcess, nullptr, TRUE) != FALSE;
  if (symbols) {
    SymRefreshModuleList(gChild.pi.hProcess);
    STACKFRAME64 f = {};
    f.AddrPC.Offset = pc, f.AddrPC.Mode = AddrModeFlat;
    f.AddrStack.Offset = sp, f.AddrStack.Mode = AddrModeFlat;
#ifdef _WIN64
    f.AddrFrame.Offset = c.Rbp;
    const DWORD machine = IMAGE_FILE_MACHINE_AMD64;
#else
    f.AddrFrame.Offset = c.Ebp;
    const DWORD machine = IMAGE_FILE_MACHINE_I386;
#endif
    f.AddrFrame.Mode = AddrModeFlat;
    CONTEXT walk = c;
    out += "  frames:\n";
    for (int k = 0; k < 40; k++) {
      if (!StackWalk64(machine, gChild.pi.hProcess, thread, &f, &walk, nullptr, SymFunctionTableAccess64,
                       SymGetModuleBase64, nullptr) ||
          !f.AddrPC.Offset)
        break;
      snprintf(line, sizeof line, "    %s\n", Where(f.AddrPC.Offset).c_str());
      out += line;
    }
  }
  out += "  return addresses into the program on the stack:\n";
  // The return addresses into the program found on the stack (a conservative scan: some are stale).
  const Module& exe = gChild.modules[0];
  int shown = 0;
  for (uint64_t p = sp; p < sp + 64 * 1024 && shown < 40; p += sizeof(Word)) {
    Word v = 0;
    SIZE_T n = 0;
    if (!ReadProcessMemory(gChild.pi.hProcess, (void*)(uintptr_t)p, &v, sizeof v, &n) || n != sizeof v) break;
    if (v >= exe.base + 0x1000 && v < exe.base + exe.size) {
      snprintf(line, sizeof line, "  [sp+0x%llx] %s\n", (unsigned long long)(p - sp), Where(v).c_str());
      out += line;
      shown++;
    }
  }
  return out;
}

/** Whether an address lies in the program or in the C library it calls. */
bool InProgram(uint64_t addr) {
  EnterCriticalSection(&gChild.cs);
  bool in = false;
  for (size_t i = 0; i < gChild.modules.size() && !in; i++) {
    const Module& m = gChild.modules[i];
    std::wstring n = m.name.substr(m.name.find_last_of(L"\\/") + 1);
    std::transform(n.begin(), n.end(), n.begin(), towlower);
    in = addr >= m.base && addr < m.base + m.size && (i == 0 || n == L"msvcrt.dll");
  }
  LeaveCriticalSection(&gChild.cs);
  return in;
}

std::wstring ModuleName(HANDLE process, void* base, void* namePtr, WORD unicode) {
  wchar_t buf[MAX_PATH] = L"";
  if (GetMappedFileNameW(process, base, buf, MAX_PATH)) return buf;
  void* p = nullptr;
  SIZE_T n = 0;
  if (namePtr && ReadProcessMemory(process, namePtr, &p, sizeof p, &n) && p) {
    if (unicode) {
      ReadProcessMemory(process, p, buf, sizeof buf - 2, &n);
    } else {
      char a[MAX_PATH] = "";
      ReadProcessMemory(process, p, a, sizeof a - 1, &n);
      MultiByteToWideChar(CP_ACP, 0, a, -1, buf, MAX_PATH);
    }
  }
  return buf;
}

uint64_t ImageSize(HANDLE process, uint64_t base) {
  IMAGE_DOS_HEADER dos = {};
  IMAGE_NT_HEADERS64 nt = {};
  SIZE_T n = 0;
  if (!ReadProcessMemory(process, (void*)(uintptr_t)base, &dos, sizeof dos, &n)) return 0x1000;
  if (!ReadProcessMemory(process, (void*)(uintptr_t)(base + dos.e_lfanew), &nt, sizeof nt, &n)) return 0x1000;
  return nt.OptionalHeader.SizeOfImage;
}

DWORD WINAPI DebugLoop(void*) {
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  std::wstring cmd = gChild.cmd;
  if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr,
                      gChild.cwd.c_str(), &si, &gChild.pi)) {
    gChild.exitCode = GetLastError();
    InterlockedExchange(&gChild.ended, 1);
    SetEvent(gChild.ready);
    return 0;
  }
  SetEvent(gChild.ready);
  std::map<DWORD, HANDLE> threads;
  bool initialBreak = false;
  for (;;) {
    DEBUG_EVENT ev;
    if (!WaitForDebugEvent(&ev, INFINITE)) break;
    DWORD cont = DBG_CONTINUE;
    switch (ev.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT: {
        auto& i = ev.u.CreateProcessInfo;
        threads[ev.dwThreadId] = i.hThread;
        gChild.mainThread = i.hThread;
        EnterCriticalSection(&gChild.cs);
        const uint64_t base = (uint64_t)i.lpBaseOfImage;
        gChild.modules.insert(gChild.modules.begin(),
                              Module{base, ImageSize(i.hProcess, base), gInstallDir + L"zorvsim.exe"});
        LeaveCriticalSection(&gChild.cs);
        if (i.hFile) CloseHandle(i.hFile);
        break;
      }
      case CREATE_THREAD_DEBUG_EVENT: threads[ev.dwThreadId] = ev.u.CreateThread.hThread; break;
      case EXIT_THREAD_DEBUG_EVENT: threads.erase(ev.dwThreadId); break;
      case LOAD_DLL_DEBUG_EVENT: {
        auto& d = ev.u.LoadDll;
        const uint64_t base = (uint64_t)d.lpBaseOfDll;
        Module m{base, ImageSize(gChild.pi.hProcess, base),
                 ModuleName(gChild.pi.hProcess, d.lpBaseOfDll, d.lpImageName, d.fUnicode)};
        EnterCriticalSection(&gChild.cs);
        gChild.modules.push_back(m);
        LeaveCriticalSection(&gChild.cs);
        if (d.hFile) CloseHandle(d.hFile);
        break;
      }
      case EXCEPTION_DEBUG_EVENT: {
        const EXCEPTION_RECORD& r = ev.u.Exception.ExceptionRecord;
        if (r.ExceptionCode == EXCEPTION_BREAKPOINT && !initialBreak) {
          initialBreak = true;
          break;
        }
        cont = DBG_EXCEPTION_NOT_HANDLED;
        const bool serious = r.ExceptionCode == EXCEPTION_ACCESS_VIOLATION ||
                             r.ExceptionCode == EXCEPTION_STACK_OVERFLOW ||
                             r.ExceptionCode == EXCEPTION_INT_DIVIDE_BY_ZERO ||
                             r.ExceptionCode == EXCEPTION_ILLEGAL_INSTRUCTION ||
                             r.ExceptionCode == EXCEPTION_ARRAY_BOUNDS_EXCEEDED ||
                             r.ExceptionCode == STATUS_HEAP_CORRUPTION ||
                             r.ExceptionCode == STATUS_STACK_BUFFER_OVERRUN;
        if (!ev.u.Exception.dwFirstChance || serious) {
          char head[512];
          snprintf(head, sizeof head, "%s exception 0x%08lx at %s in thread %lu",
                   ev.u.Exception.dwFirstChance ? "first-chance" : "second-chance (unhandled)",
                   (unsigned long)r.ExceptionCode, Where((uint64_t)r.ExceptionAddress).c_str(),
                   (unsigned long)ev.dwThreadId);
          std::string text = head;
          if (r.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && r.NumberParameters >= 2) {
            snprintf(head, sizeof head, ", %s address 0x%llx", r.ExceptionInformation[0] ? "writing" : "reading",
                     (unsigned long long)r.ExceptionInformation[1]);
            text += head;
          }
          text += "\n";
          auto t = threads.find(ev.dwThreadId);
          if (t != threads.end()) text += Backtrace(t->second);
          if (gTrace) Say("debug event: %s", text.c_str());
          // Wine catches a fault in a window procedure that runs for a message sent from another thread (as
          // the driver sends), so a fault in the program's code counts at its first chance: a user's own
          // message, dispatched by the program's loop, would have ended it.
          const bool ours = InProgram((uint64_t)r.ExceptionAddress);
          EnterCriticalSection(&gChild.cs);
          if (ev.u.Exception.dwFirstChance && !ours) {
            gChild.lastFirst = text;
          } else if (gChild.crash.empty()) {
            gChild.crash = text;
            InterlockedExchange(&gChild.faulted, 1);
          }
          LeaveCriticalSection(&gChild.cs);
        }
        break;
      }
      case EXIT_PROCESS_DEBUG_EVENT:
        gChild.exitCode = ev.u.ExitProcess.dwExitCode;
        InterlockedExchange(&gChild.ended, 1);
        ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, DBG_CONTINUE);
        return 0;
      default: break;
    }
    ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, cont);
  }
  InterlockedExchange(&gChild.ended, 1);
  return 0;
}

bool Ended() { return gChild.ended != 0; }

//--- Faults

/** Where the program's main thread is now (it is held for the look). */
std::string MainThreadNow() {
  if (!gChild.mainThread || Ended()) return "  (the program has ended)\n";
  if (SuspendThread(gChild.mainThread) == (DWORD)-1)
    return "  (the thread cannot be held: error " + std::to_string(GetLastError()) + ")\n";
  std::string bt = Backtrace(gChild.mainThread);
  ResumeThread(gChild.mainThread);
  return bt;
}

[[noreturn]] void Fault(const char* kind, const std::string& detail) {
  const std::wstring name = gOpt.dir + L"fault_" + std::to_wstring(gOpt.seed) + L".txt";
  FILE* f = _wfopen(name.c_str(), L"wb");
  std::string text;
  char head[512];
  snprintf(head, sizeof head, "zorvsim_fuzz fault: %s\nseed %u, action %lld\n", kind, gOpt.seed, gActionNo);
  text += head;
  text += detail;
  if (!detail.empty() && detail.back() != '\n') text += "\n";
  // The program's own end, and what its debug events told.
  if (Ended()) {
    snprintf(head, sizeof head, "the program ended with exit code 0x%lx\n", (unsigned long)gChild.exitCode);
    text += head;
  }
  EnterCriticalSection(&gChild.cs);
  if (!gChild.crash.empty()) text += "crash:\n" + gChild.crash;
  if (!gChild.lastFirst.empty()) text += "last first-chance fault:\n" + gChild.lastFirst;
  LeaveCriticalSection(&gChild.cs);
  if (!strcmp(kind, "hang") || !strcmp(kind, "stuck")) text += "the main thread now:\n" + MainThreadNow();
  snprintf(head, sizeof head,
           "replay: zorvsim_fuzz.exe 0 %u <work folder> %s 0 <action numbers>\nthe last %zu actions:\n", gOpt.seed,
           gOpt.layout == 0 ? "demo" : gOpt.layout == 1 ? "big" : "both", gLog.size());
  text += head;
  for (const std::string& l : gLog) text += l + "\n";
  if (f) {
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
  }
  Say("\nFAULT: %s\n%s\nreport: %s\n", kind, detail.c_str(), Narrow(name).c_str());
  if (!Ended()) TerminateProcess(gChild.pi.hProcess, 99);
  ExitProcess(1);
}

//--- Windows of the program

struct Win {
  HWND hwnd;
  std::wstring cls;
};

struct TopCtx {
  std::vector<Win>* out;
  bool visibleOnly;
};

BOOL CALLBACK CollectTop(HWND h, LPARAM lp) {
  auto* c = (TopCtx*)lp;
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  if (pid != gChild.pi.dwProcessId || (c->visibleOnly && !IsWindowVisible(h))) return TRUE;
  wchar_t cls[128] = L"";
  GetClassNameW(h, cls, 128);
  c->out->push_back({h, cls});
  return TRUE;
}

BOOL CALLBACK CollectChild(HWND h, LPARAM lp) {
  ((std::vector<HWND>*)lp)->push_back(h);
  return TRUE;
}

/** The program's top-level windows in their order on the screen, top first. */
std::vector<Win> TopWindows(bool visibleOnly = true) {
  std::vector<Win> out;
  TopCtx ctx{&out, visibleOnly};
  EnumWindows(CollectTop, (LPARAM)&ctx);
  return out;
}

HWND FirstOf(const wchar_t* cls) {
  for (const Win& w : TopWindows())
    if (w.cls == cls) return w.hwnd;
  return nullptr;
}

std::vector<HWND> AllOf(const wchar_t* cls) {
  std::vector<HWND> out;
  for (const Win& w : TopWindows())
    if (w.cls == cls) out.push_back(w.hwnd);
  return out;
}

std::wstring TextOf(HWND h) {
  wchar_t buf[2048] = L"";
  DWORD_PTR n = 0;
  SendMessageTimeoutW(h, WM_GETTEXT, 2048, (LPARAM)buf, SMTO_NORMAL, kHangMs, &n);
  buf[2047] = 0;
  return buf;
}

std::wstring ClassOf(HWND h) {
  wchar_t cls[128] = L"";
  GetClassNameW(h, cls, 128);
  return cls;
}

//--- Hangs told from a busy machine. Helpers and test suites beside a run can slow the program several times over,
// so a missing answer within the limit alone does not make a hang. The program hangs when its main thread has
// worked a whole limit of processor time without answering (a loop, or work far too long for one message), or
// when it has stood still for a limit of real time (no processor time: a wait that does not end) while a
// thread of the driver's own still gets the processor. Slow answers are counted and noted with the load.

const DWORD kOuterMs = 180000;  // no answer in this much real time is a hang whatever the machine does
long long gSlowAnswers = 0;     // answers that came after the limit, from a program at work
DWORD gSlowestMs = 0;          // the longest wait for an answer

uint64_t Ms(const FILETIME& f) { return (((uint64_t)f.dwHighDateTime << 32) | f.dwLowDateTime) / 10000; }

/** Processor time (kernel and user) of a thread, in ms. */
uint64_t ThreadCpuMs(HANDLE t) {
  FILETIME c, e, k, u;
  return t && GetThreadTimes(t, &c, &e, &k, &u) ? Ms(k) + Ms(u) : 0;
}

/** The machine's load average over the last minute (Linux's, seen through Wine's drive Z:), -1 where unknown. */
double LoadAverage() {
  HANDLE f = CreateFileW(L"Z:\\proc\\loadavg", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return -1;
  char buf[64] = "";
  DWORD got = 0;
  ReadFile(f, buf, sizeof buf - 1, &got, nullptr);
  CloseHandle(f);
  buf[got < sizeof buf ? got : sizeof buf - 1] = 0;
  return got ? atof(buf) : -1;
}

/** The share of the processor a thread that wants it gets now: this one, busy for 300 ms. */
double OwnShare() {
  const uint64_t c0 = ThreadCpuMs(GetCurrentThread());
  const DWORD t0 = GetTickCount();
  volatile uint64_t x = 0;
  while (GetTickCount() - t0 < 300) x = x + 1;
  const DWORD wall = GetTickCount() - t0;
  return (double)(ThreadCpuMs(GetCurrentThread()) - c0) / (wall ? wall : 1);
}

/**
 * Whether window h answers a message. While it does not, the program's main thread is watched: a hang (see
 * above) is reported with what told it; a program still at work is waited for. False when the window or the
 * program is gone meanwhile.
 */
bool Answers(HWND h, DWORD limit, const std::string& what) {
  const DWORD t0 = GetTickCount();
  const uint64_t cpu0 = ThreadCpuMs(gChild.mainThread);
  std::deque<std::pair<DWORD, uint64_t>> seen;  // (tick, main thread's processor time), once a second
  for (;;) {
    DWORD_PTR r = 0;
    if (SendMessageTimeoutW(h, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &r)) {
      const DWORD wall = GetTickCount() - t0;
      gSlowestMs = std::max(gSlowestMs, wall);
      if (wall > limit) gSlowAnswers++;
      if (wall >= 2000)
        Note("%s answered after %.1f s, its main thread at work %.1f s of it, load %.1f", what.c_str(),
             wall / 1000.0, (ThreadCpuMs(gChild.mainThread) - cpu0) / 1000.0, LoadAverage());
      return true;
    }
    if (!IsWindow(h) || Ended()) return false;
    const DWORD now = GetTickCount(), wall = now - t0;
    const uint64_t cpu = ThreadCpuMs(gChild.mainThread);
    seen.push_back({now, cpu});
    while (seen.size() > 1 && now - seen[1].first >= limit) seen.pop_front();
    if (wall < limit) continue;
    char d[512];
    const double load = LoadAverage();
    if (cpu - cpu0 >= limit) {
      snprintf(d, sizeof d, "%s did not answer: its main thread worked %.1f s of processor time in %.1f s without "
               "answering (load %.1f)", what.c_str(), (cpu - cpu0) / 1000.0, wall / 1000.0, load);
      Fault("hang", d);
    }
    const bool stoodStill = now - seen.front().first >= limit && cpu - seen.front().second < 50;
    if (stoodStill) {
      const double share = OwnShare();
      if (share >= 0.2) {
        snprintf(d, sizeof d, "%s did not answer in %.1f s: its main thread stood still for the last %.1f s "
                 "(%llu ms of processor time) while a thread of the driver's got %.0f%% of the processor (load %.1f)",
                 what.c_str(), wall / 1000.0, (now - seen.front().first) / 1000.0,
                 (unsigned long long)(cpu - seen.front().second), share * 100, load);
        Fault("hang", d);
      }
    }
    if (wall >= kOuterMs) {
      snprintf(d, sizeof d, "%s did not answer in %.0f s, its main thread at work %.1f s of it (load %.1f)",
               what.c_str(), wall / 1000.0, (cpu - cpu0) / 1000.0, load);
      Fault("hang", d);
    }
  }
}

/** Every window of the program answers a message (see Answers); otherwise a hang is reported. */
void CheckAnswering(const char* when) {
  for (const Win& w : TopWindows()) {
    if (Ended()) return;
    if (!IsWindow(w.hwnd)) continue;
    Answers(w.hwnd, HangLimit(),
            "window of class " + Narrow(w.cls) + " (" + Narrow(TextOf(w.hwnd)) + ") " + when + ":");
  }
}

/** The program ended by itself with code 0 and no fault (its exit command, or its last edit window closed). */
bool EndedCleanly() {
  if (!Ended() || gChild.faulted) return false;
  WaitForSingleObject(gChild.pi.hProcess, 10000);
  return gChild.exitCode == 0 && gChild.crash.empty();
}

void CheckAlive(const char* when) {
  if (EndedCleanly()) return;
  if (gChild.faulted) {
    // The debug loop may still be writing the report of a fault it has just taken.
    EnterCriticalSection(&gChild.cs);
    LeaveCriticalSection(&gChild.cs);
    Fault("crash", std::string("a fault in the program's code ") + when);
  }
  if (!Ended()) return;
  // Give the debug loop a moment to have written the crash (it ends right after the exit event).
  char d[256];
  snprintf(d, sizeof d, "the program is gone %s", when);
  Fault("crash", d);
}

size_t PrivateBytes() {
  PROCESS_MEMORY_COUNTERS_EX m = {};
  m.cb = sizeof m;
  if (!GetProcessMemoryInfo(gChild.pi.hProcess, (PROCESS_MEMORY_COUNTERS*)&m, sizeof m)) return 0;
  return m.PrivateUsage ? m.PrivateUsage : m.PagefileUsage;
}

/** A text shown to the user that is a missing-text code ("?@F" and the number). */
void CheckTexts(HWND top) {
  std::vector<HWND> all{top};
  EnumChildWindows(top, CollectChild,
                   (LPARAM)&all);
  for (HWND h : all) {
    const std::wstring t = TextOf(h);
    if (t.find(L"?@F") != std::wstring::npos)
      Fault("missing text", "window " + Narrow(TextOf(top)) + " shows \"" + Narrow(t) + "\"");
  }
}

//--- Input: messages go to the program from helper threads, so that the driver sees what each one opens (a
// dialog, a menu) while it runs, answers that, and takes the next step only when the last one is done.

struct Sent {
  HWND h;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
  volatile LONG done;
};

DWORD WINAPI SendThread(void* p) {
  auto* s = (Sent*)p;
  SendMessageW(s->h, s->msg, s->wp, s->lp);
  InterlockedExchange(&s->done, 1);
  return 0;
}

/** Sends a message from a thread of its own; the caller deletes the record once it is done. */
Sent* SendAsync(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* s = new Sent{h, msg, wp, lp, 0};
  HANDLE t = CreateThread(nullptr, 0, SendThread, s, 0, nullptr);
  if (t) CloseHandle(t);
  else s->done = 1;
  return s;
}

/** One step of an action: a message sent or posted, or the modifier keys pressed or let go. */
struct Step {
  enum Kind { SEND, POST, MODS_DOWN, MODS_UP } kind;
  HWND h;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};
std::vector<Step> gSteps;  // the steps of the action being built

void Send(HWND h, UINT msg, WPARAM wp, LPARAM lp) { gSteps.push_back({Step::SEND, h, msg, wp, lp}); }
void Post(HWND h, UINT msg, WPARAM wp, LPARAM lp) { gSteps.push_back({Step::POST, h, msg, wp, lp}); }

/** Presses (or lets go) shift (1) and control (2) through the system: the program reads them from the key state. */
int gModsDown = 0;  // the modifiers the driver holds down now

void Modifiers(int mods, bool down) {
  gModsDown = down ? gModsDown | mods : gModsDown & ~mods;
  INPUT in[2] = {};
  int n = 0;
  const int mk[2] = {VK_SHIFT, VK_CONTROL};
  for (int i = 0; i < 2; i++)
    if (mods & (1 << i)) {
      in[n].type = INPUT_KEYBOARD;
      in[n].ki.wVk = (WORD)mk[i];
      in[n].ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
      n++;
    }
  if (n) SendInput(n, in, sizeof(INPUT));
}

/** A key with modifiers (1 shift, 2 control, 4 alt) to window h. */
void Key(HWND h, int vk, int mods) {
  if (mods & 3) gSteps.push_back({Step::MODS_DOWN, h, 0, (WPARAM)(mods & 3), 0});
  const UINT scan = MapVirtualKeyW(vk, 0);
  if (mods & 4) {
    // Alt combinations reach the hot keys in the message loop: posted, as the system does.
    Post(h, WM_SYSKEYDOWN, vk, 1 | scan << 16 | 1 << 29);
    Post(h, WM_SYSKEYUP, vk, 0xC0000001 | scan << 16 | 1 << 29);
  } else {
    Send(h, WM_KEYDOWN, vk, 1 | scan << 16);
    if (vk >= 0x30 && vk <= 0x5A && !(mods & 2)) Send(h, WM_CHAR, vk >= 0x41 ? vk + 32 : vk, 1 | scan << 16);
    Send(h, WM_KEYUP, vk, 0xC0000001 | scan << 16);
  }
  if (mods & 3) gSteps.push_back({Step::MODS_UP, h, 0, (WPARAM)(mods & 3), 0});
}

void Click(HWND h, POINT p) {
  Send(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  Send(h, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

/** The window that waits for the user: the top enabled dialog of the program, else an open menu; null when none. */
HWND OpenThing(bool* menu) {
  HWND m = nullptr;
  for (const Win& w : TopWindows()) {
    if (w.cls == L"#32770" && IsWindowEnabled(w.hwnd)) {
      *menu = false;
      return w.hwnd;
    }
    if (w.cls == L"#32768" && !m) m = w.hwnd;
  }
  // F10 or Alt alone takes the menu bar with no menu open yet: the program's thread is in the menu's loop,
  // which reads the keys posted to the window that owns the bar.
  GUITHREADINFO gti = {};
  gti.cbSize = sizeof gti;
  if (!m && gChild.pi.dwThreadId && GetGUIThreadInfo(gChild.pi.dwThreadId, &gti) &&
      (gti.flags & GUI_INMENUMODE) && gti.hwndMenuOwner)
    m = gti.hwndMenuOwner;
  *menu = m != nullptr;
  return m;
}

//--- Block texts for the clipboard

std::wstring gLastCopy;  // the last block text the program put on the clipboard

std::wstring ClipText() {
  std::wstring out;
  for (int i = 0; i < 20 && !OpenClipboard(nullptr); i++) Sleep(20);
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    if (const wchar_t* p = (const wchar_t*)GlobalLock(h)) {
      out = p;
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return out;
}

void SetClip(const std::wstring& text) {
  for (int i = 0; i < 20 && !OpenClipboard(nullptr); i++) Sleep(20);
  EmptyClipboard();
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (g) {
    memcpy(GlobalLock(g), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(g);
    if (!SetClipboardData(CF_UNICODETEXT, g)) GlobalFree(g);
  }
  CloseClipboard();
}

// A small block of a few rails and a signal, for when the program has copied nothing yet.
const wchar_t kSampleBlock[] =
    L"QKZORV_COPY v=3871-0000 dtyp=N\r\n10,10,0,14,11,0\r\n5,0\r\n1000,1000,1000,1000,1000\r\n"
    L"0,0,0,0,0";

const wchar_t* const kHuge[] = {L"99999999999", L"4294967295", L"2147483648", L"-2147483649", L"65536",
                                L"-65536",      L"7fffffff",   L"ffffffff",   L"1e9",         L"",
                                L"-1",          L"0x10000",    L"999999999999999999999999"};

/** A damaged copy of a block text: numbers made huge, characters changed, lines dropped, repeated or cut. */
std::wstring DamageBlock(const std::wstring& good, Rng& r) {
  std::vector<std::wstring> l = Lines(good);
  const int n = r.In(1, 4);
  for (int k = 0; k < n && !l.empty(); k++) {
    // The corner line (the second) often: its numbers size the paste.
    size_t i = l.size() > 1 && r.Pct(40) ? 1 : r.Below((uint32_t)l.size());
    std::wstring& s = l[i];
    switch (r.Below(8)) {
      case 0:
      case 1: {  // a number becomes huge or odd
        std::vector<size_t> starts;
        for (size_t c = 0; c < s.size(); c++)
          if (iswxdigit(s[c]) && (c == 0 || !iswxdigit(s[c - 1]))) starts.push_back(c);
        if (starts.empty()) break;
        size_t a = starts[r.Below((uint32_t)starts.size())], b = a;
        while (b < s.size() && iswxdigit(s[b])) b++;
        s.replace(a, b - a, r.Pick(kHuge));
        break;
      }
      case 2:
        if (!s.empty()) s[r.Below((uint32_t)s.size())] = L",\"-09afxLK \\\t;"[r.Below(14)];
        break;
      case 3:
        if (!s.empty()) s.resize(r.Below((uint32_t)s.size()));
        break;
      case 4: l.erase(l.begin() + (long)i); break;
      case 5: l.insert(l.begin() + (long)i, l[i]); break;
      case 6: s += std::wstring(r.In(1, 400), L'7'); break;
      default: l.resize(i + 1); break;
    }
  }
  return Join(l);
}

//--- Files

std::map<std::wstring, FILETIME> gSeen;  // layouts in the work folder with the time they were last seen written

std::vector<std::wstring> LayoutFiles() {
  std::vector<std::wstring> out;
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW((gOpt.dir + L"*.nt3").c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return out;
  do out.push_back(d.cFileName);
  while (FindNextFileW(h, &d));
  FindClose(h);
  std::sort(out.begin(), out.end());
  return out;
}

FILETIME WriteTime(const std::wstring& name) {
  WIN32_FILE_ATTRIBUTE_DATA a = {};
  GetFileAttributesExW((gOpt.dir + name).c_str(), GetFileExInfoStandard, &a);
  return a.ftLastWriteTime;
}

std::vector<uint8_t> ReadBytes(const std::wstring& path) {
  std::vector<uint8_t> b;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  if (f == INVALID_HANDLE_VALUE) return b;
  DWORD size = GetFileSize(f, nullptr), got = 0;
  b.resize(size);
  ReadFile(f, b.data(), size, &got, nullptr);
  b.resize(got);
  CloseHandle(f);
  return b;
}

void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& b) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  DWORD n = 0;
  WriteFile(f, b.data(), (DWORD)b.size(), &n, nullptr);
  CloseHandle(f);
}

/** Whether the file is a layout as the program saves it: its general chunk follows the preamble. */
bool IsLayoutFile(const std::wstring& name) {
  std::vector<uint8_t> b = ReadBytes(gOpt.dir + name);
  if (b.size() > 4096) b.resize(4096);
  const char kGenl[] = "GENL";
  auto mark = std::find(b.begin(), b.end(), (uint8_t)26);
  return mark != b.end() && std::search(mark, b.end(), kGenl, kGenl + 4) != b.end();
}

/** Marks the layouts of the work folder as seen; returns those the program wrote since the last look. */
std::vector<std::wstring> NewlyWritten() {
  std::vector<std::wstring> out;
  for (const std::wstring& n : LayoutFiles()) {
    const FILETIME t = WriteTime(n);
    auto it = gSeen.find(n);
    if (it == gSeen.end() || CompareFileTime(&it->second, &t) != 0) out.push_back(n);
    gSeen[n] = t;
  }
  return out;
}

/** The generated layout: rings of track, each with a depot and two trains leaving it by timetable. */
bool MakeBigLayout(const std::wstring& name, int ringsX, int ringsY) {
  using namespace ringlayout;
  const int mods[] = {MOD_NETZ, MOD_LIN, MOD_SIG, MOD_WEI, MOD_DEP, MOD_HST, MOD_LFST, MOD_SOUNDP, MOD_ZUG, MOD_EVENT};
  for (int id : mods)
    if (ModInit(id)) return false;
  ModClearAll();
  NewLayoutDefaults();
  ringlayout::Rng rng{20261215u};
  long long cells = 0;
  std::vector<RingMarks> rings(ringsX * ringsY);
  uint32_t number = 1;
  for (int ry = 0; ry < ringsY; ry++)
    for (int rx = 0; rx < ringsX; rx++) {
      const int ring = ry * ringsX + rx, ox = 100 + rx * 120, oy = 100 + ry * 120;
      if (!LayRing(ring, ox, oy, rng, &rings[ring], &cells)) return false;
      const int dep = FindDepAtPos(ox + 4, oy, 0, nullptr);
      const int minute = rng.In(0, 4);
      ZugRec* a = MakeZug(number++, dep, 1, ox + 4, oy, minute, rng);
      ZugRec* b = a ? MakeZug(number++, dep, 2, ox + 7, oy, minute + rng.In(1, 3), rng) : nullptr;
      if (!b) return false;
      // Vehicles of the shipped library, so that the program finds every one.
      for (ZugRec* t : {a, b})
        for (int v = 0; v < 2; v++) t->vehicles[v].id = 0x18701;
    }
  UpdNetzExtent(0, 0, 0, 0);
  UhrState u;
  GetUhrState(&u);
  u.weekday = 2, u.hour = 7, u.minute = 59, u.second = 0, u.hundredths = 0, u.speed = 10;
  SetUhrState(&u);
  SetDirPath(DIR_LAYOUTS, gOpt.dir.c_str());
  SetCurNetFileName(name.c_str());
  const int rc = DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr);
  ModClearAll();
  return rc == 0;
}

//--- The program session

HWND gMain = nullptr;
std::wstring gIni;
FILETIME gIniAtStart = {};  // when the options file was written before the session
bool gIniOnExitTouched = false;  // the option to write it at the end was clicked in this session
int gSessionLayout = 0;
size_t gMemFirstEmpty = 0;  // private bytes after the session's first New
long long gSaves = 0, gReopened = 0, gResaved = 0, gDialogs = 0, gPastes = 0;

/** The boxes' and dialogs' captions seen while answering one action. */
std::vector<std::wstring> gBoxes;
/** The last name typed into a file dialog and taken with OK. */
std::wstring gTyped;

/** How the dialogs of one action are answered. */
struct Answering {
  std::wstring fileName;  // a name to type into a file dialog; empty: chosen at random
  bool keepLayout = false;  // a question whether to save changes is answered No
  bool reopen = false;  // the check of a saved layout: the event log's question after the file dialog goes on
  bool embedOn = false;  // the file options dialog gets "embed data files" checked and OK
  // Every dialog and box taken with Yes or OK, these fields filled first; one that comes again is cancelled (a
  // dialog that asks anew after a refused value would ask for ever).
  bool asOffered = false;
  std::vector<std::pair<int, std::wstring>> fields;
};

/** The captions of the dialogs taken as offered in the steps now driven. */
std::vector<std::wstring> gOffered;

const wchar_t* const kValues[] = {L"0",  L"1",     L"2",        L"5",        L"10",    L"99",  L"100",  L"-1",
                                  L"",   L"65535", L"65536",    L"99999999", L"4294967296", L"abc", L"1,5", L"12:30",
                                  L"25:61", L"+3", L"-99999999", L"0x1F",    L"  7 ",  L"3.75", L"Mo 08:00",
                                  L"%s%n%d", L"1000000000000000000000"};

std::wstring RandomValue(Rng& r) {
  if (r.Pct(8)) return std::wstring(r.In(100, 600), (wchar_t)(L'A' + r.Below(26)));
  if (r.Pct(40)) return std::to_wstring(r.In(0, 200));
  return r.Pick(kValues);
}

struct Control {
  HWND h;
  int id;
  std::wstring cls;
  LONG style;
};

std::vector<Control> ControlsOf(HWND dlg) {
  std::vector<HWND> hs;
  EnumChildWindows(dlg, CollectChild,
                   (LPARAM)&hs);
  std::vector<Control> out;
  for (HWND h : hs)
    if (IsWindowVisible(h) && IsWindowEnabled(h))
      out.push_back({h, GetDlgCtrlID(h), ClassOf(h), GetWindowLongW(h, GWL_STYLE)});
  return out;
}

bool IsPush(const Control& c) {
  const LONG t = c.style & BS_TYPEMASK;
  return _wcsicmp(c.cls.c_str(), L"Button") == 0 && (t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON);
}

/** A file dialog's name field (combo box or edit), null when dlg is none. */
HWND FileNameField(HWND dlg) {
  for (int id : {1148, 1152})
    if (HWND f = GetDlgItem(dlg, id)) return f;
  return nullptr;
}

void SetText(HWND h, const std::wstring& t) {
  DWORD_PTR r = 0;
  SendMessageTimeoutW(h, WM_SETTEXT, 0, (LPARAM)t.c_str(), SMTO_NORMAL, kHangMs, &r);
}

/** Sends a message that may open something (a notification, a click): waits for it a while; the sender
 *  still running (it opened a dialog) or null. */
Sent* SendAndWait(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Sent* s = SendAsync(h, msg, wp, lp);
  bool menu;
  for (int i = 0; i < 400 && !s->done; i++) {
    HWND t = OpenThing(&menu);
    if (t && t != GetAncestor(h, GA_ROOT)) break;
    Sleep(5);
  }
  if (s->done) {
    delete s;
    return nullptr;
  }
  return s;
}

Sent* Press(HWND dlg, int id) {
  return SendAsync(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dlg, id));
}

std::wstring RandomFileName(Rng& r) {
  std::vector<std::wstring> have = LayoutFiles();
  switch (r.Below(6)) {
    case 0:
    case 1:
      if (!have.empty()) return gOpt.dir + have[r.Below((uint32_t)have.size())];
      return gOpt.dir + L"none.nt3";
    case 2: return gOpt.dir + L"missing" + std::to_wstring(r.Below(5)) + L".nt3";
    case 3: return gOpt.dir + L"damaged.nt3";
    case 4: return gOpt.dir + L"x" + std::to_wstring(r.Below(4)) + L".txt";
    default: return L"<>:|" + std::wstring(r.In(1, 300), L'q');
  }
}

/** Answers one dialog once; the sender of the answer while it runs (null when it was posted or is done). */
Sent* AnswerDialog(HWND dlg, Rng& r, const Answering& how) {
  CheckTexts(dlg);
  const std::wstring caption = TextOf(dlg);
  gDialogs++;
  if (how.embedOn && GetDlgItem(dlg, 472)) {
    Note("\"%s\": embed data files, OK", Narrow(caption).c_str());
    DWORD_PTR res = 0;
    SendMessageTimeoutW(GetDlgItem(dlg, 472), BM_SETCHECK, BST_CHECKED, 0, SMTO_NORMAL, kHangMs, &res);
    return Press(dlg, IDOK);
  }
  if (HWND name = FileNameField(dlg)) {
    if (how.fileName.empty() && r.Pct(25)) {
      Note("file dialog \"%s\": cancel", Narrow(caption).c_str());
      return Press(dlg, IDCANCEL);
    }
    const std::wstring n = how.fileName.empty() ? RandomFileName(r) : how.fileName;
    Note("file dialog \"%s\": %s", Narrow(caption).c_str(), Narrow(n).c_str());
    SetText(name, n);
    gTyped = n;
    return Press(dlg, IDOK);
  }
  std::vector<Control> cs = ControlsOf(dlg);
  // The program's boxes: the message static 190 and their buttons.
  const std::wstring text = GetDlgItem(dlg, 190) ? TextOf(GetDlgItem(dlg, 190)) : L"";
  std::vector<int> pushes;
  for (const Control& c : cs)
    if (IsPush(c)) pushes.push_back(c.id);
  const bool question = GetDlgItem(dlg, IDYES) && GetDlgItem(dlg, IDNO);
  if (question && how.keepLayout && (caption.find(L"299") != std::wstring::npos)) {
    Note("box \"%s\": No", Narrow(caption).c_str());
    return Press(dlg, IDNO);
  }
  if (how.asOffered) {
    const bool again = std::find(gOffered.begin(), gOffered.end(), caption) != gOffered.end();
    gOffered.push_back(caption);
    if (again && GetDlgItem(dlg, IDCANCEL)) {
      Note("\"%s\" again: cancel", Narrow(caption).c_str());
      return Press(dlg, IDCANCEL);
    }
    for (const auto& f : how.fields)
      if (HWND c = GetDlgItem(dlg, f.first)) SetText(c, f.second);
    const int id = GetDlgItem(dlg, IDYES) ? IDYES : GetDlgItem(dlg, IDOK) ? IDOK : pushes.empty() ? IDCANCEL : pushes[0];
    Note("\"%s\" %s: as offered, %d", Narrow(caption).c_str(), Narrow(text.substr(0, 60)).c_str(), id);
    return Press(dlg, id);
  }
  // The event log's question (298) comes after the file dialog: cancelled, it would pass for a refused load.
  if (how.reopen && caption.find(L"298") != std::wstring::npos && GetDlgItem(dlg, 120)) {
    Note("box \"%s\": 120", Narrow(caption).c_str());
    return Press(dlg, 120);
  }
  // Sometimes the simulation goes on stepping with the dialog open.
  if (r.Pct(8)) Sleep(r.In(100, 2500));
  const int roll = (int)r.Below(100);
  if (roll < 22 || cs.empty()) {
    const int way = GetDlgItem(dlg, IDCANCEL) ? (int)r.Below(3) : 1 + (int)r.Below(2);
    Note("\"%s\" %s: cancel (%s)", Narrow(caption).c_str(), Narrow(text.substr(0, 60)).c_str(),
         way == 0 ? "button" : way == 1 ? "close" : "escape");
    if (way == 0) return Press(dlg, IDCANCEL);
    if (way == 1) return SendAsync(dlg, WM_CLOSE, 0, 0);
    PostMessageW(dlg, WM_KEYDOWN, VK_ESCAPE, 0x10001);
    return nullptr;
  }
  if (roll < 30) {
    // A key in the dialog, where its focus is: spin keys, function keys and letters reach the dialog's own routing.
    static const int kDlgKeys[] = {VK_UP,  VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END, VK_TAB, VK_RETURN, VK_SPACE,
                                   VK_INSERT, VK_DELETE, VK_F1, VK_F2, VK_F3, VK_F5, VK_F9, VK_F12, 'A', 'N', 'X',
                                   '1', '7'};
    const int vk = r.Pick(kDlgKeys);
    GUITHREADINFO g = {};
    g.cbSize = sizeof g;
    HWND to = GetGUIThreadInfo(GetWindowThreadProcessId(dlg, nullptr), &g) && g.hwndFocus ? g.hwndFocus : dlg;
    Note("\"%s\" %s: key 0x%x", Narrow(caption).c_str(), Narrow(text.substr(0, 60)).c_str(), vk);
    if (vk == VK_F1) HelpAsked();
    const UINT scan = MapVirtualKeyW(vk, 0);
    PostMessageW(to, WM_KEYDOWN, vk, 1 | scan << 16);
    if (vk >= '0' && vk <= 'Z') PostMessageW(to, WM_CHAR, vk >= 'A' ? vk + 32 : vk, 1 | scan << 16);
    PostMessageW(to, WM_KEYUP, vk, 0xC0000001 | scan << 16);
    return nullptr;
  }
  if (roll < 45 && !pushes.empty()) {
    const int id = pushes[r.Below((uint32_t)pushes.size())];
    Note("\"%s\" %s: button %d", Narrow(caption).c_str(), Narrow(text.substr(0, 60)).c_str(), id);
    if (id == 100 || id == 99 || id == IDHELP) HelpAsked();
    return Press(dlg, id);
  }
  // Change some controls, then OK (or the first push button when there is no OK).
  std::string changed;
  for (const Control& c : cs) {
    if (!r.Pct(35)) continue;
    Sent* opened = nullptr;
    if (_wcsicmp(c.cls.c_str(), L"Edit") == 0 && !(c.style & ES_READONLY)) {
      const std::wstring v = RandomValue(r);
      SetText(c.h, v);
      changed += " " + std::to_string(c.id) + "=\"" + Narrow(v.substr(0, 24)) + "\"";
    } else if (_wcsicmp(c.cls.c_str(), L"ComboBox") == 0) {
      DWORD_PTR n = 0;
      SendMessageTimeoutW(c.h, CB_GETCOUNT, 0, 0, SMTO_NORMAL, kHangMs, &n);
      if ((int)n > 0) {
        const int sel = (int)r.Below((uint32_t)n);
        SendMessageTimeoutW(c.h, CB_SETCURSEL, sel, 0, SMTO_NORMAL, kHangMs, &n);
        changed += " " + std::to_string(c.id) + "#" + std::to_string(sel);
        opened = SendAndWait(dlg, WM_COMMAND, MAKEWPARAM(c.id, CBN_SELCHANGE), (LPARAM)c.h);
      } else if ((c.style & 3) != CBS_DROPDOWNLIST) {
        SetText(c.h, RandomValue(r));
      }
    } else if (_wcsicmp(c.cls.c_str(), L"ListBox") == 0) {
      DWORD_PTR n = 0;
      SendMessageTimeoutW(c.h, LB_GETCOUNT, 0, 0, SMTO_NORMAL, kHangMs, &n);
      if ((int)n > 0) {
        const int sel = (int)r.Below((uint32_t)n);
        const bool dbl = r.Pct(20);
        SendMessageTimeoutW(c.h, LB_SETCURSEL, sel, 0, SMTO_NORMAL, kHangMs, &n);
        changed += " " + std::to_string(c.id) + (dbl ? "@@" : "@") + std::to_string(sel);
        opened = SendAndWait(dlg, WM_COMMAND, MAKEWPARAM(c.id, dbl ? LBN_DBLCLK : LBN_SELCHANGE), (LPARAM)c.h);
      }
    } else if (_wcsicmp(c.cls.c_str(), L"Button") == 0 && !IsPush(c) && r.Pct(50)) {
      changed += " " + std::to_string(c.id) + "*";
      // The user may switch off the options file's writing at the end: then the end is not checked for it.
      if (TextOf(c.h).find(L"options file when the program ends") != std::wstring::npos) gIniOnExitTouched = true;
      opened = SendAndWait(c.h, BM_CLICK, 0, 0);
    }
    if (opened || !IsWindow(dlg) || !IsWindowEnabled(dlg)) {
      Note("\"%s\":%s opened something", Narrow(caption).c_str(), changed.c_str());
      return opened;
    }
  }
  int ok = GetDlgItem(dlg, IDOK) && IsWindowEnabled(GetDlgItem(dlg, IDOK)) ? IDOK
           : pushes.empty()                                               ? IDCANCEL
                                                                          : pushes[0];
  Note("\"%s\" %s:%s then %d", Narrow(caption).c_str(), Narrow(text.substr(0, 60)).c_str(), changed.c_str(), ok);
  return Press(dlg, ok);
}

/** A popup menu open (a context menu or a menu bar's): an item chosen by keys, or left with Escape. */
void AnswerMenu(HWND menu, Rng& r) {
  if (r.Pct(20)) {
    Note("menu: escape");
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0x10001);
    return;
  }
  const int steps = r.In(0, 20);
  Note("menu: down %d, enter", steps);
  for (int i = 0; i < steps; i++) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0x1500001);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0x1C0001);
}

/** The main window answers (asked at most once a second; see Answers). */
void Ping(DWORD* last) {
  if (GetTickCount() - *last < 1000) return;
  *last = GetTickCount();
  if (IsWindow(gMain) && !Ended()) Answers(gMain, HangLimit(), "the main window");
}

/**
 * Runs the steps of the action and answers whatever they open, until every step is done and nothing is open.
 * A step goes out when the one before is done, or when it has waited with nothing open for a while (a loop of
 * the program's own that waits for the next input, as a mouse button let go).
 */
void Drive(Rng& r, const Answering& how) {
  std::vector<Step> steps;
  steps.swap(gSteps);
  size_t next = 0;
  std::vector<Sent*> pending;
  Sent* stepSent = nullptr;
  DWORD stepAt = 0, ping = GetTickCount(), quietSince = GetTickCount(), sampled = GetTickCount();
  HWND lastThing = nullptr;
  Sent* answerSent = nullptr;
  DWORD answerAt = 0;
  int rounds = 0, cancels = 0, looks = 0;
  for (;;) {
    CheckAlive("while an action ran");
    if (Ended()) return;  // it closed cleanly: the session ends
    for (auto it = pending.begin(); it != pending.end();) {
      if ((*it)->done) {
        if (*it == stepSent) stepSent = nullptr;
        if (*it == answerSent) answerSent = nullptr;
        delete *it;
        it = pending.erase(it);
      } else {
        ++it;
      }
    }
    Ping(&ping);
    if (gTrace && !pending.empty() && GetTickCount() - sampled > 5000) {
      sampled = GetTickCount();
      Say("    main thread after 5 s:\n%s", MainThreadNow().c_str());
    }
    bool isMenu = false;
    HWND thing = OpenThing(&isMenu);
    if (thing) {
      looks = 0;
      quietSince = GetTickCount();
      // An answer given to this very window is still worked on (its sender runs, or a posted key waits).
      const bool busy = thing == lastThing && IsWindow(thing) &&
                        (answerSent ? true : GetTickCount() - answerAt < (isMenu ? 2000u : 500u));
      if (busy) {
        Sleep(5);
        continue;
      }
      rounds++;
      // A user lets go of Shift and Control before answering what a key with them opened: held, they would
      // change the answer's keys (Control and Enter give no Enter to a menu).
      if (gModsDown) Modifiers(gModsDown, false);
      Sent* s = nullptr;
      if (isMenu) {
        AnswerMenu(thing, r);
      } else if (rounds > 60) {
        // Leave it: a question is answered No (do not save, go on), a dialog gets cancel, close, escape in turn.
        cancels++;
        Note("leaving \"%s\" (%d)", Narrow(TextOf(thing)).c_str(), cancels);
        if (GetDlgItem(thing, IDNO)) s = Press(thing, IDNO);
        else if (cancels % 3 == 1) s = Press(thing, IDCANCEL);
        else if (cancels % 3 == 2) s = SendAsync(thing, WM_CLOSE, 0, 0);
        else PostMessageW(thing, WM_KEYDOWN, VK_ESCAPE, 0x10001);
        if (cancels > 30) Fault("stuck", "a dialog cannot be left: " + Narrow(TextOf(thing)));
      } else {
        gBoxes.push_back(TextOf(thing));
        s = AnswerDialog(thing, r, how);
      }
      if (s) pending.push_back(s);
      lastThing = thing;
      answerSent = s;
      answerAt = GetTickCount();
      continue;
    }
    if (next < steps.size()) {
      if (stepSent && GetTickCount() - stepAt < 3000) {
        Sleep(2);
        continue;
      }
      const Step& st = steps[next++];
      stepAt = GetTickCount();
      switch (st.kind) {
        case Step::SEND: pending.push_back(stepSent = SendAsync(st.h, st.msg, st.wp, st.lp)); break;
        case Step::POST: PostMessageW(st.h, st.msg, st.wp, st.lp); break;
        case Step::MODS_DOWN: Modifiers((int)st.wp, true); break;
        case Step::MODS_UP: Modifiers((int)st.wp, false); break;
      }
      continue;
    }
    if (!pending.empty()) {
      if (GetTickCount() - quietSince > 60000)
        Fault("stuck", "a message to the program has not returned for 60 s with nothing open");
      Sleep(5);
      continue;
    }
    // Every step done, nothing open: a box may still come from what the program posted itself; look twice.
    if (looks++ < 2) {
      DWORD_PTR res = 0;
      SendMessageTimeoutW(gMain, WM_NULL, 0, 0, SMTO_NORMAL, HangLimit(), &res);
      Sleep(looks == 1 ? 10 : 40);
      continue;
    }
    // A help viewer or another window of the system's is closed.
    for (const Win& w : TopWindows())
      if (w.cls != ZORV_CLASS_STATUS && w.cls != ZORV_CLASS_EDIT && w.cls != ZORV_CLASS_UHR &&
          w.cls != ZORV_CLASS_INFOBOX && w.cls != L"#32770" &&
          (GetWindowLongW(w.hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) {
        Note("closing a window of class %s \"%s\"", Narrow(w.cls).c_str(), Narrow(TextOf(w.hwnd)).c_str());
        PostMessageW(w.hwnd, WM_CLOSE, 0, 0);
      }
    return;
  }
}

//--- The actions

std::vector<int> gCommands;  // every command id of the menus and the dispatcher's table

void CollectCommands() {
  const int ranges[][2] = {{256, 262}, {265, 265}, {304, 331}, {336, 342}, {344, 361}, {368, 378},
                           {384, 399}, {400, 406}, {408, 412}, {414, 433}, {448, 451}, {464, 466},
                           {480, 483}, {496, 513}, {528, 556}, {562, 582}, {592, 656}};
  for (const auto& r : ranges)
    for (int id = r[0]; id <= r[1]; id++) gCommands.push_back(id);
}

std::vector<HWND> EditWindows() { return AllOf(ZORV_CLASS_EDIT); }

HWND SomeEdit(Rng& r) {
  std::vector<HWND> e = EditWindows();
  return e.empty() ? nullptr : e[r.Below((uint32_t)e.size())];
}

POINT RandomPoint(HWND h, Rng& r) {
  RECT rc = {0, 0, 100, 100};
  GetClientRect(h, &rc);
  return {r.In(0, std::max(1, (int)rc.right - 1)), r.In(0, std::max(1, (int)rc.bottom - 1))};
}

void Command(int id) {
  Note("command %d", id);
  Send(gMain, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

/** Whether the main caption names the file (a load names its layout when done). */
bool CaptionNames(const std::wstring& name) {
  std::wstring c = TextOf(gMain), n = name;
  std::transform(c.begin(), c.end(), c.begin(), towlower);
  std::transform(n.begin(), n.end(), n.begin(), towlower);
  return c.find(n) != std::wstring::npos;
}

/** The program's run flag read from its memory: 1 the simulation runs, 0 it stands, -1 unknown. */
int ChildRunning() {
  if (!gRunFlagRva || gChild.modules.empty()) return -1;
  int32_t v = 0;
  SIZE_T n = 0;
  const void* at = (const void*)(uintptr_t)(gChild.modules[0].base + gRunFlagRva);
  if (!ReadProcessMemory(gChild.pi.hProcess, at, &v, sizeof v, &n) || n != sizeof v) return -1;
  return v ? 1 : 0;
}

/**
 * Saves the layout just opened from name again at once, as resaved.nt3, and compares the records of the two
 * files: what a save writes must come back from a load whole, whatever the program did before it saved.
 */
void ResaveEqual(const std::wstring& name, Rng& r) {
  const std::wstring again = L"resaved.nt3";
  DeleteFileW((gOpt.dir + again).c_str());
  Note("save the reopened %s again as %s", Narrow(name).c_str(), Narrow(again).c_str());
  Answering how;
  how.fileName = gOpt.dir + again;
  Command(259);
  Drive(r, how);
  const std::vector<uint8_t> was = LayoutRecords(gOpt.dir + name), now = LayoutRecords(gOpt.dir + again);
  gSeen[again] = WriteTime(again);  // checked here, not reopened
  if (now.empty()) {
    Note("not saved again (a question before the save declined)");
    return;
  }
  gResaved++;
  size_t at = 0;
  const ResaveResult same = CompareResaved(was, now, &at);
  if (same == RESAVE_EQUAL) return;
  if (same == RESAVE_SETS_LOADED) {
    Note("the vehicle-set list grew by the sets of the trains' vehicles, which the load loaded");
    return;
  }
  Fault("saved layout changed", Narrow(name) + " opened and saved again at once differs from it: " +
                                    std::to_string(was.size()) + " and " + std::to_string(now.size()) +
                                    " bytes of records, the first difference at byte " + std::to_string(at));
}

/**
 * Opens a layout the program saved, through File > Open: it must load (the caption names it), and saved again
 * at once it must equal what was saved. The simulation stands meanwhile, so that no train moves in between.
 */
void ReopenSaved(const std::wstring& name, Rng& r) {
  Note("reopen the saved %s", Narrow(name).c_str());
  const int ran = ChildRunning();
  if (ran == 1) Command(384);
  gBoxes.clear();
  gTyped.clear();
  Command(257);
  Answering how;
  how.fileName = gOpt.dir + name;
  how.keepLayout = true;
  how.reopen = true;
  // Only the questions before the file dialog are answered at random; the load's own question goes on.
  Drive(r, how);
  gReopened++;
  if (!CaptionNames(name)) {
    std::string boxes;
    for (const std::wstring& b : gBoxes) boxes += " \"" + Narrow(b) + "\"";
    // A question before the file dialog answered Cancel leaves the layout in hand: not a refusal.
    Note("not loaded; boxes:%s", boxes.c_str());
    if (gTyped == how.fileName) Fault("saved layout refused", "the program does not load " + Narrow(name) +
                                                                 " it saved; boxes:" + boxes);
  } else if (ran == 0 || ChildRunning() == 0) {
    ResaveEqual(name, r);
  } else {
    Note("the simulation runs: not saved again");
  }
  if (ran == 1 && ChildRunning() == 0) {
    Command(384);
    Drive(r, Answering());
  }
}

void PasteDamaged(Rng& r) {
  std::wstring base = gLastCopy.empty() ? kSampleBlock : gLastCopy;
  std::wstring t = r.Pct(15) ? base : DamageBlock(base, r);
  if (r.Pct(10)) t = L"QKZORV_COPY v=3871-0000 dtyp=N\r\n" + std::wstring(r.Pick(kHuge)) + L",5,0,7,9,0";
  SetClip(t);
  gPastes++;
  const int id = r.Pct(80) ? 323 : 509;
  Note("clipboard: %zu characters, corner line \"%s\"; paste %d", t.size(),
       Narrow(Lines(t).size() > 1 ? Lines(t)[1].substr(0, 60) : L"").c_str(), id);
  Send(gMain, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

const int kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP,    VK_DOWN,  VK_PRIOR, VK_NEXT,   VK_HOME,  VK_END,  VK_RETURN,
                     VK_ESCAPE, VK_TAB, VK_DELETE, VK_INSERT, VK_BACK, VK_SPACE, VK_ADD,   VK_SUBTRACT,
                     VK_MULTIPLY, VK_DIVIDE, VK_F1, VK_F2, VK_F3,   VK_F4,    VK_F5,    VK_F6,    VK_F7,   VK_F8,
                     VK_F9,   VK_F10,   VK_F11,  VK_F12,   '0',      '1',       '2',      '3',     '4',
                     '5',     '6',      '7',     '8',      '9',      'A',       'B',      'C',     'D',
                     'E',     'F',      'G',     'H',      'I',      'K',       'L',      'M',     'N',
                     'O',     'P',      'R',     'S',      'T',      'V',       'W',      'X',     'Z',
                     VK_OEM_PLUS, VK_OEM_MINUS, VK_NUMPAD1, VK_NUMPAD5};

/** The kinds of actions by the first number drawn for one (0..99): each kind takes the numbers below its bound. */
const struct {
  int below;
  const char* name;
} kKinds[] = {{22, "command"}, {36, "key"},  {50, "mouse"}, {56, "view"},   {63, "palette"}, {75, "block"},
              {84, "paste"},   {90, "file"}, {94, "run"},   {98, "window"}, {100, "wait"}};

/**
 * Actions added after the numbering above was fixed have numbers of their own, so that every action of a seed keeps
 * its number and its meaning: action i may be followed by the added action kAddedBase + i.
 */
const long long kAddedBase = 1ll << 40;
bool AddedAfter(long long i) { return i >= 0 && i < kAddedBase && ActionRng(kAddedBase + i).Below(40) == 0; }

const char* KindOf(long long i) {
  if (i >= kAddedBase) return "stretch";
  const int k = (int)ActionRng(i).Below(100);
  for (const auto& e : kKinds)
    if (k < e.below) return e.name;
  return "";
}

/** One action of the run, drawn from its own generator. */
void RunAction(long long i) {
  Rng r = ActionRng(i);
  Answering how;
  const int kind = (int)r.Below(100);
  char what[160];
  HWND edit = SomeEdit(r);
  if (i >= kAddedBase) {
    // A stretch of the layout with trains leaving their depots: every train of line 1 in a depot started (all the
    // generated layout's trains are of line 1, the demo's too), the simulation run or stopped for a moment so that
    // some are caught half out, then the whole layout or the marked block enlarged and saved; the check after the
    // action opens the saved layout again.
    BeginAction(i, "stretch with trains leaving depots");
    Answering start;
    start.asOffered = true;
    start.fields = {{140, L"1"}, {141, L"0"}};
    gOffered.clear();
    Command(369);
    Drive(r, start);
    Command(384);
    Drive(r, start);
    const int ms = r.In(0, 3000);
    Note("wait %d ms", ms);
    Sleep(ms);
    Command(384);
    if (r.Pct(50)) Command(539);  // the block shown or hidden: the block or the whole layout
    Command(320);
    Answering stretch;
    stretch.asOffered = true;
    stretch.fields = {{140, std::to_wstring(r.In(2, 3))}, {141, L"1"}, {142, std::to_wstring(r.In(1, 2))}, {143, L"1"}};
    gOffered.clear();
    Drive(r, stretch);
    how.fileName = gOpt.dir + L"t" + std::to_wstring(i - kAddedBase) + L".nt3";
    Command(259);
  } else if (kind < 22) {
    // A command of the menus or the dispatcher's table, as a menu click gives it.
    int id = gCommands[r.Below((uint32_t)gCommands.size())];
    if (id == 266 && r.Pct(90)) id = 384;  // exit now and then only
    if ((id >= 418 && id <= 420) && r.Pct(70)) id = 417;  // the help viewer seldom
    if (id >= 418 && id <= 420) HelpAsked();
    snprintf(what, sizeof what, "command %d", id);
    BeginAction(i, what);
    if (id == 266) how.keepLayout = true;
    Send(gMain, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  } else if (kind < 36 && edit) {
    // A key in an edit window (or the main window), with modifiers now and then.
    const int vk = r.Pick(kKeys);
    int mods = r.Pct(25) ? (int)r.In(1, 7) : 0;
    if (!((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))) mods &= 3;  // Alt only with a letter or digit
    HWND to = r.Pct(85) ? edit : gMain;
    snprintf(what, sizeof what, "key 0x%x mods %d to %s", vk, mods, to == gMain ? "main" : "edit");
    if (vk == VK_F1) HelpAsked();
    BeginAction(i, what);
    Key(to, vk, mods);
  } else if (kind < 50 && edit) {
    // The mouse in an edit window: click, double click, drag, right click (its menu).
    const POINT p = RandomPoint(edit, r), q = RandomPoint(edit, r);
    const int how2 = (int)r.Below(6);
    const LPARAM lp = MAKELPARAM(p.x, p.y), lq = MAKELPARAM(q.x, q.y);
    snprintf(what, sizeof what, "mouse %d at %ld,%ld to %ld,%ld", how2, p.x, p.y, q.x, q.y);
    BeginAction(i, what);
    switch (how2) {
      case 0:
      case 1:
        Send(edit, WM_LBUTTONDOWN, MK_LBUTTON, lp);
        Send(edit, WM_LBUTTONUP, 0, lp);
        break;
      case 2:
        Send(edit, WM_LBUTTONDOWN, MK_LBUTTON, lp);
        Send(edit, WM_LBUTTONUP, 0, lp);
        Send(edit, WM_LBUTTONDBLCLK, MK_LBUTTON, lp);
        Send(edit, WM_LBUTTONUP, 0, lp);
        break;
      case 3: {
        Send(edit, WM_LBUTTONDOWN, MK_LBUTTON, lp);
        const int steps = r.In(1, 8);
        for (int s = 1; s <= steps; s++)
          Send(edit, WM_MOUSEMOVE, MK_LBUTTON,
               MAKELPARAM(p.x + (q.x - p.x) * s / steps, p.y + (q.y - p.y) * s / steps));
        Send(edit, WM_LBUTTONUP, 0, lq);
        break;
      }
      case 4:
        Send(edit, WM_RBUTTONDOWN, MK_RBUTTON, lp);
        Send(edit, WM_RBUTTONUP, 0, lp);
        break;
      default: {
        // A click on the main window's status fields.
        const POINT m = RandomPoint(gMain, r);
        Send(gMain, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(m.x, m.y));
        Send(gMain, WM_LBUTTONUP, 0, MAKELPARAM(m.x, m.y));
        break;
      }
    }
  } else if (kind < 56) {
    // View mode and zoom, level up and down.
    static const int kView[] = {336, 337, 341, 342, 344, 345, 346, 347, 348, 349, 350, 351,
                                352, 353, 354, 355, 356, 357, 358, 359, 360, 361, 338, 339};
    const int id = r.Pick(kView);
    snprintf(what, sizeof what, "view %d", id);
    BeginAction(i, what);
    Command(id);
  } else if (kind < 63) {
    // A palette choice and its placement by a digit key or clicks.
    const int id = r.In(592, 656);
    snprintf(what, sizeof what, "palette %d", id);
    BeginAction(i, what);
    Command(id);
    if (edit) {
      if (r.Pct(50)) {
        Key(edit, '0' + r.In(0, 9), 0);
      } else {
        const POINT p = RandomPoint(edit, r);
        Send(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        Send(edit, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
      }
    }
  } else if (kind < 75) {
    // Block work: corners at two cursor places, then copy, cut, paste, delete, move or stretch.
    BeginAction(i, "block");
    if (edit) {
      const POINT p = RandomPoint(edit, r), q = RandomPoint(edit, r);
      Send(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
      Send(edit, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
      Command(506);
      Send(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(q.x, q.y));
      Send(edit, WM_LBUTTONUP, 0, MAKELPARAM(q.x, q.y));
      Command(507);
    }
    static const int kBlock[] = {322, 322, 322, 321, 323, 323, 324, 319, 320, 509, 508, 539};
    const int id = r.Pick(kBlock);
    Command(id);
  } else if (kind < 84) {
    BeginAction(i, "damaged paste");
    if (r.Pct(30)) Command(384);  // run or stop first: pastes land with the simulation running
    PasteDamaged(r);
  } else if (kind < 90) {
    // File work: save as a new name, open a saved or damaged file, New.
    const int f = (int)r.Below(5);
    if (f == 1 && r.Pct(40)) {
      // Save as into another folder with embedding on (Options > Files first): the copy takes the data files
      // from beside the layout in hand.
      const std::wstring name = L"other\\e" + std::to_wstring(i) + L".nt3";
      BeginAction(i, ("save as " + Narrow(name) + " with embedding on").c_str());
      CreateDirectoryW((gOpt.dir + L"other\\").c_str(), nullptr);
      DeleteFileW((gOpt.dir + name).c_str());  // left by an earlier run, it would bring a question of its own
      how.embedOn = true;
      how.fileName = gOpt.dir + name;
      Command(391);
      Command(259);
    } else if (f == 0 || f == 1) {
      const std::wstring name = L"s" + std::to_wstring(i) + L".nt3";
      BeginAction(i, ("save as " + Narrow(name)).c_str());
      how.fileName = gOpt.dir + name;
      Command(259);
    } else if (f == 2) {
      // A damaged copy of a saved layout.
      std::vector<std::wstring> have = LayoutFiles();
      BeginAction(i, "open a damaged layout");
      if (!have.empty()) {
        std::vector<uint8_t> b = ReadBytes(gOpt.dir + have[r.Below((uint32_t)have.size())]);
        if (!b.empty()) {
          const int n = r.In(1, 8);
          for (int k = 0; k < n; k++) {
            const size_t at = r.Below((uint32_t)b.size());
            switch (r.Below(4)) {
              case 0: b[at] = (uint8_t)r.Next(); break;
              case 1: b.resize(at); break;
              case 2: b.insert(b.begin() + (long)at, (uint8_t)r.Next()); break;
              default: b[at] ^= 0x80; break;
            }
            if (b.empty()) break;
          }
          Note("damaged copy of %zu bytes", b.size());
          WriteBytes(gOpt.dir + L"damaged.nt3", b);
          gSeen[L"damaged.nt3"] = WriteTime(L"damaged.nt3");
        }
      }
      how.fileName = gOpt.dir + L"damaged.nt3";
      Command(257);
    } else if (f == 3) {
      std::vector<std::wstring> have = LayoutFiles();
      BeginAction(i, "open");
      if (!have.empty()) how.fileName = gOpt.dir + have[r.Below((uint32_t)have.size())];
      Command(257);
    } else {
      BeginAction(i, "new");
      how.keepLayout = true;
      Command(256);
      Drive(r, how);
      // An emptied layout holds about what the first did in this program: more is memory kept without bound.
      if (TextOf(gMain).find(L".nt3") == std::wstring::npos) {
        const size_t mem = PrivateBytes();
        Note("%zu MB after New", mem >> 20);
        if (!gMemFirstEmpty) gMemFirstEmpty = mem;
        else if (mem > gMemFirstEmpty + kMemGrowth)
          Fault("memory", "after New " + std::to_string(mem >> 20) + " MB, after the first " +
                              std::to_string(gMemFirstEmpty >> 20) + " MB");
      }
    }
  } else if (kind < 94) {
    // Run and stop, the speed.
    static const int kRun[] = {384, 384, 580, 581, 385, 578, 579, 386};
    const int id = r.Pick(kRun);
    snprintf(what, sizeof what, "run/speed %d", id);
    BeginAction(i, what);
    Command(id);
  } else if (kind < 98) {
    // Windows: open, close, cycle, arrange, the clock window.
    static const int kWnd[] = {400, 400, 401, 402, 403, 404, 405, 406, 408, 409, 410};
    const int id = r.Pick(kWnd);
    snprintf(what, sizeof what, "window %d", id);
    BeginAction(i, what);
    if (id == 401 && EditWindows().size() <= 1 && r.Pct(70)) Command(400);
    else Command(id);
  } else {
    // A pause with the simulation stepping.
    const int ms = r.In(200, 2000);
    snprintf(what, sizeof what, "wait %d ms", ms);
    BeginAction(i, what);
    Sleep(ms);
  }
  Drive(r, how);
  // Remember what the program copied: the damaged pastes start from it.
  const std::wstring clip = ClipText();
  if (clip.rfind(L"QKZORV_COPY", 0) == 0 && clip.size() < 200000) gLastCopy = clip;
  CheckAlive("after the action");
  if (Ended()) return;
  CheckAnswering("after the action");
  // Every layout the program wrote must load again.
  for (const std::wstring& n : NewlyWritten()) {
    if (n == L"damaged.nt3" || !IsLayoutFile(n)) continue;  // exports may be given the name of a layout
    gSaves++;
    ReopenSaved(n, r);
  }
  const size_t mem = PrivateBytes();
  if (mem > kMemCeiling) Fault("memory", "private bytes " + std::to_string(mem >> 20) + " MB");
}

/** Starts the program on its layout and waits for its main and edit windows. */
/** Removes a folder with everything below it. */
void RemoveTree(const std::wstring& dir) {
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW((dir + L"*").c_str(), &d);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = d.cFileName;
      if (name == L"." || name == L"..") continue;
      if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(dir + name + L"\\");
      else
        DeleteFileW((dir + name).c_str());
    } while (FindNextFileW(h, &d));
    FindClose(h);
  }
  RemoveDirectoryW(dir.c_str());
}

/**
 * The program as installed (zorvsim.exe, its data files and its sound folder) copied into a folder of the work
 * folder: the graphic editor writes edited pictures below the program folder, and the build's own program folder
 * serves the other tests at the same time. False when a file does not copy.
 */
bool MakeInstallation() {
  gInstallDir = gOpt.dir + L"install\\";
  RemoveTree(gInstallDir);
  CreateDirectoryW(gInstallDir.c_str(), nullptr);
  CreateDirectoryW((gInstallDir + L"sound\\").c_str(), nullptr);
  bool ok = CopyFileW((gProgramDir + L"zorvsim.exe").c_str(), (gInstallDir + L"zorvsim.exe").c_str(), FALSE) != 0;
  for (const wchar_t* pattern : {L"zorv.*", L"sound\\*"}) {
    const std::wstring sub = pattern[0] == L's' ? L"sound\\" : L"";
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW((gProgramDir + pattern).c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) continue;
    do
      if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        ok &= CopyFileW((gProgramDir + sub + d.cFileName).c_str(), (gInstallDir + sub + d.cFileName).c_str(), FALSE) != 0;
    while (FindNextFileW(h, &d));
    FindClose(h);
  }
  return ok;
}

void StartSession(int layout) {
  gSessionLayout = layout;
  gIni = gOpt.dir + L"fuzz.ini";
  std::wstring args = L" /Q /LE /I=\"" + gIni + L"\"";
  gChild.cmd = L"\"" + gInstallDir + L"zorvsim.exe\"" + (layout == 1 ? L" big.nt3" : L"") + args;
  gChild.cwd = gOpt.dir;
  gChild.ended = 0;
  gChild.faulted = 0;
  gChild.crash.clear();
  gChild.lastFirst.clear();
  gChild.modules.clear();
  ResetEvent(gChild.ready);
  CloseHandle(CreateThread(nullptr, 0, DebugLoop, nullptr, 0, nullptr));
  WaitForSingleObject(gChild.ready, INFINITE);
  if (Ended()) Fault("start", "zorvsim.exe cannot be started: error " + std::to_string(gChild.exitCode));
  BeginAction(-1, layout == 1 ? "start on big.nt3" : "start on the demo");
  WIN32_FILE_ATTRIBUTE_DATA ini = {};
  GetFileAttributesExW(gIni.c_str(), GetFileExInfoStandard, &ini);
  gIniAtStart = ini.ftLastWriteTime;
  // An options file that says it is not written at the end (O=0, stored by an earlier session) is not checked for it.
  const std::vector<uint8_t> b = ReadBytes(gIni);
  std::wstring text;
  for (size_t k = 2; k + 1 < b.size(); k += 2) text += (wchar_t)(b[k] | b[k + 1] << 8);
  gIniOnExitTouched = b.size() > 1 && b[0] == 0xFF && b[1] == 0xFE && text.find(L"\nO=0") != std::wstring::npos;
  Rng r = ActionRng(-1 - (long long)layout);
  const DWORD t0 = GetTickCount();
  for (;;) {
    CheckAlive("during its start");
    gMain = FirstOf(ZORV_CLASS_STATUS);
    if (gMain && !EditWindows().empty() && !FirstOf(L"#32770")) break;
    if (HWND box = FirstOf(L"#32770")) {
      // The start's notes (a new options file) take OK.
      Note("start box \"%s\"", Narrow(TextOf(box)).c_str());
      CheckTexts(box);
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      Sleep(50);
    }
    if (GetTickCount() - t0 > 120000) Fault("start", "no main and edit window within 120 s");
    Sleep(20);
  }
  Drive(r, Answering{});
  gMemFirstEmpty = 0;
  NewlyWritten();
  Say("session on %s: pid %lu, %zu MB\n", layout == 1 ? "big.nt3" : "the demo", (unsigned long)gChild.pi.dwProcessId,
      PrivateBytes() >> 20);
}

/** Closes the program as a user does: it must end with code 0 and write its options file. */
void EndSession() {
  BeginAction(-2, "close the program");
  if (Ended()) CheckAlive("before it was closed");
  WIN32_FILE_ATTRIBUTE_DATA before = {}, after = {};
  GetFileAttributesExW(gIni.c_str(), GetFileExInfoStandard, &before);
  Rng r = ActionRng(-3);
  PostMessageW(gMain, WM_CLOSE, 0, 0);
  const DWORD t0 = GetTickCount();
  while (!Ended()) {
    HWND box = FirstOf(L"#32770");
    if (box && IsWindowEnabled(box)) {
      const std::wstring c = TextOf(box);
      CheckTexts(box);
      // The event-log question goes on (120), the save question is answered No, the rest OK.
      const int answer = GetDlgItem(box, 120) ? 120 : GetDlgItem(box, IDNO) ? IDNO
                         : FileNameField(box)   ? IDCANCEL
                                                : IDOK;
      Note("closing box \"%s\": %d", Narrow(c).c_str(), answer);
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), (LPARAM)GetDlgItem(box, answer));
      Sleep(50);
    } else if (HWND m = FirstOf(L"#32768")) {
      PostMessageW(m, WM_KEYDOWN, VK_ESCAPE, 0x10001);
    }
    if (GetTickCount() - t0 > 60000) Fault("hang", "the program does not end within 60 s of its close");
    Sleep(10);
  }
  (void)r;
  // The debug loop has taken the exit event; the process handle tells the rest.
  WaitForSingleObject(gChild.pi.hProcess, 10000);
  if (gChild.exitCode != 0) Fault("crash", "the program ended with exit code " + std::to_string(gChild.exitCode));
  GetFileAttributesExW(gIni.c_str(), GetFileExInfoStandard, &after);
  if (!gIniOnExitTouched &&
      (!after.nFileSizeLow || CompareFileTime(&before.ftLastWriteTime, &after.ftLastWriteTime) == 0))
    Fault("options lost", "the options file was not written at the end");
  CloseHandle(gChild.pi.hProcess);
  CloseHandle(gChild.pi.hThread);
  gChild.pi = {};
}

void Usage() {
  Say("zorvsim_fuzz.exe [seconds] [seed] [work folder] [demo|big|both] [actions] [action numbers...]\n"
      "  seconds 0: no time bound; actions 0: no count bound; action numbers: replay those actions alone\n"
      "  (the stretch that may follow action i is numbered 1099511627776 + i)\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && (!strcmp(argv[1], "-h") || !strcmp(argv[1], "--help"))) {
    Usage();
    return 0;
  }
  gOpt.seconds = argc > 1 ? atof(argv[1]) : 60;
  gOpt.seed = argc > 2 ? (uint32_t)strtoul(argv[2], nullptr, 10) : (uint32_t)GetTickCount();
  wchar_t buf[MAX_PATH];
  GetModuleFileNameW(nullptr, buf, MAX_PATH);
  gProgramDir = buf;
  gProgramDir.resize(gProgramDir.find_last_of(L"\\/") + 1);
  if (argc > 3 && strcmp(argv[3], "-")) {
    MultiByteToWideChar(CP_ACP, 0, argv[3], -1, buf, MAX_PATH);
    wchar_t full[MAX_PATH];
    GetFullPathNameW(buf, MAX_PATH, full, nullptr);
    gOpt.dir = full;
  } else {
    gOpt.dir = gProgramDir + L"fuzz_" + std::to_wstring(gOpt.seed);
  }
  if (gOpt.dir.back() != L'\\') gOpt.dir += L'\\';
  CreateDirectoryW(gOpt.dir.c_str(), nullptr);
  // What an earlier run left there would change this one: its files go (the folder's own, not below).
  {
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW((gOpt.dir + L"*").c_str(), &d);
    if (h != INVALID_HANDLE_VALUE) {
      do
        if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW((gOpt.dir + d.cFileName).c_str());
      while (FindNextFileW(h, &d));
      FindClose(h);
    }
  }
  if (argc > 4) gOpt.layout = !strcmp(argv[4], "demo") ? 0 : !strcmp(argv[4], "big") ? 1 : 2;
  if (argc > 5) gOpt.actions = atoll(argv[5]);
  // A short run still has a session on each layout.
  if (gOpt.actions > 0 && gOpt.actions < 2 * gSessionActions) gSessionActions = (int)std::max(1ll, (gOpt.actions + 1) / 2);
  for (int a = 6; a < argc; a++) gOpt.replay.push_back(atoll(argv[a]));
  gTrace = getenv("ZORV_FUZZ_TRACE") != nullptr;
  InitializeCriticalSection(&gChild.cs);
  gChild.ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  LoadSymbols(gProgramDir + L"zorvsim.exe");
  CollectCommands();
  if (!MakeInstallation()) {
    Say("the program and its data files do not copy into %s\n", Narrow(gInstallDir).c_str());
    return 1;
  }

  // The generated layout, made with the program's own modules and saved beside the others.
  MemInit();
  if (FileInit() || TextInit()) {
    Say("init failed\n");
    return 1;
  }
  InstallLayerHooks();
  // The program's texts, as its start loads them: a new layout takes its default texts from them.
  SetDirPath(DIR_PROGRAM, gProgramDir.c_str());
  if (LoadTextFile(L"zorv.lng", 1) || LoadTextFile(L"zorv.lnv", 0)) {
    Say("the language files do not load\n");
    return 1;
  }
  if (!MakeBigLayout(L"big.nt3", 15, 10)) {
    Say("the generated layout cannot be made\n");
    return 1;
  }
  // An options file of the run's own, so that nothing remembered by another run steers it.
  const std::string ini = "[ZORV_387]\r\n";
  WriteBytes(gOpt.dir + L"fuzz.ini", std::vector<uint8_t>(ini.begin(), ini.end()));
  Say("zorvsim_fuzz: seed %u, %s, %s, work folder %s, %zu symbols\n", gOpt.seed,
      gOpt.seconds > 0 ? (std::to_string((long long)gOpt.seconds) + " s").c_str() : "no time bound",
      gOpt.actions > 0 ? (std::to_string(gOpt.actions) + " actions").c_str() : "no action bound",
      Narrow(gOpt.dir).c_str(), gSyms.size());

  const DWORD t0 = GetTickCount();
  long long done = 0;
  int session = 0;
  bool running = false;
  DWORD lastReport = t0;
  const bool replay = !gOpt.replay.empty();
  long long total = replay ? (long long)gOpt.replay.size() : gOpt.actions;
  const char* focus = getenv("ZORV_FUZZ_FOCUS");
  for (long long n = 0;; n++) {
    const double elapsed = (GetTickCount() - t0) / 1000.0;
    if ((total > 0 && n >= total) || (gOpt.seconds > 0 && elapsed >= gOpt.seconds && !replay)) break;
    const long long i = replay ? gOpt.replay[n] : n;
    // The action and, in a run, the action added after it; ZORV_FUZZ_FOCUS=paste,run (kinds of actions) runs only
    // the seed's actions of those kinds.
    std::vector<long long> these;
    if (!focus || strstr(focus, KindOf(i))) these.push_back(i);
    if (!replay && AddedAfter(i) && (!focus || strstr(focus, KindOf(kAddedBase + i)))) these.push_back(kAddedBase + i);
    if (these.empty()) {
      if (!replay && total > 0) total++;
      continue;
    }
    for (size_t k = 0; k < these.size(); k++) {
      if (!running || (k == 0 && !replay && n > 0 && n % gSessionActions == 0)) {
        if (running) EndSession();
        const int layout = gOpt.layout == 2 ? (int)((gOpt.seed + session) % 2) : gOpt.layout;
        StartSession(layout);
        session++;
        running = true;
      }
      RunAction(these[k]);
      done++;
      // The exit command, or the last edit window closed, ends the session: cleanly, with its options written.
      if (Ended()) {
        CheckAlive("after the action");
        WIN32_FILE_ATTRIBUTE_DATA after = {};
        GetFileAttributesExW(gIni.c_str(), GetFileExInfoStandard, &after);
        if (CompareFileTime(&gIniAtStart, &after.ftLastWriteTime) == 0 && !gIniOnExitTouched)
          Fault("options lost", "the options file was not written when the program ended");
        Note("the program ended");
        CloseHandle(gChild.pi.hProcess);
        CloseHandle(gChild.pi.hThread);
        gChild.pi = {};
        running = false;
      }
    }
    if (GetTickCount() - lastReport > 30000) {
      lastReport = GetTickCount();
      Say("%lld actions in %.0f s (%.2f a second), %d sessions, %lld dialogs, %lld pastes, %lld saves reopened, "
          "%zu MB, main thread %.1f s at work, %lld slow answers (slowest %.1f s), load %.1f\n",
          done, (lastReport - t0) / 1000.0, done * 1000.0 / (lastReport - t0 + 1), session, gDialogs, gPastes,
          gReopened, running ? PrivateBytes() >> 20 : 0, running ? ThreadCpuMs(gChild.mainThread) / 1000.0 : 0.0,
          gSlowAnswers, gSlowestMs / 1000.0, LoadAverage());
    }
  }
  if (running) EndSession();
  const double secs = (GetTickCount() - t0) / 1000.0;
  Say("done: %lld actions in %.0f s (%.2f a second), %d sessions, %lld dialogs answered, %lld damaged pastes, "
      "%lld saved layouts reopened (%lld saved again and alike), %lld answers after the limit from a program at "
      "work (slowest answer %.1f s); no fault\n",
      done, secs, done / (secs > 0 ? secs : 1), session, gDialogs, gPastes, gReopened, gResaved, gSlowAnswers,
      gSlowestMs / 1000.0);
  return 0;
}
