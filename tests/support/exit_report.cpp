// A test program that dies says so. Its output goes out unbuffered, so what it printed reaches the reader
// whatever ends it; a crash, an uncaught C++ exception or an exit before the tests are done is reported on
// stderr with the exception and where it happened (module and offset, to be looked up with addr2line).
//
// ZORV_TEST_DIE=crash|throw|exit makes the program die that way before its first test, so that the
// report itself can be tested.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace {

/** "module+0xoffset" of an address, or the bare address outside every module (then false). */
bool Place(const void* addr, char* out, size_t size) {
  HMODULE m = nullptr;
  char path[MAX_PATH];
  const char* base = nullptr;
  size_t offset = 0;
  if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         static_cast<const char*>(addr), &m) &&
      GetModuleFileNameA(m, path, MAX_PATH)) {
    base = reinterpret_cast<const char*>(m);
    offset = static_cast<const char*>(addr) - base;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    if (offset >= nt->OptionalHeader.SizeOfImage) base = nullptr;
  }
  if (!base) {
    snprintf(out, size, "%p", addr);
    return false;
  }
  const char* name = path;
  for (const char* p = path; *p; p++)
    if (*p == '\\' || *p == '/') name = p + 1;
  snprintf(out, size, "%s+0x%llx", name, (unsigned long long)offset);
  return true;
}

// The test running, kept by a listener: gtest's own record may be gone when the program exits.
char gTest[256] = "";
bool gStarted = false, gEnded = false;

void SayWhen() {
  if (gTest[0])
    fprintf(stderr, "  during test %s\n", gTest);
  else if (!gStarted)
    fprintf(stderr, "  before its first test\n");
  else
    fprintf(stderr, "  between tests\n");
}

/** The frames of the calling thread's stack, as places. */
void PrintFrames() {
  void* frames[24];
  const USHORT n = CaptureStackBackTrace(1, 24, frames, nullptr);
  for (USHORT i = 0; i < n; i++) {
    char where[MAX_PATH + 32];
    if (!Place(frames[i], where, sizeof where)) break;  // past the thread's start
    fprintf(stderr, "    from %s\n", where);
  }
}

LPTOP_LEVEL_EXCEPTION_FILTER gCrtFilter = nullptr;

LONG WINAPI OnCrash(EXCEPTION_POINTERS* ep) {
  const EXCEPTION_RECORD* r = ep->ExceptionRecord;
  // The C++ runtime's own throws pass through here on their way to std::terminate, which reports them.
  if ((r->ExceptionCode & 0xFFFFFF) != 0x474343) {
    char where[MAX_PATH + 32];
    Place(r->ExceptionAddress, where, sizeof where);
    fprintf(stderr, "\nThe test program crashed: exception 0x%08lx at %s", (unsigned long)r->ExceptionCode, where);
    if (r->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && r->NumberParameters >= 2)
      fprintf(stderr, " (%s address %p)", r->ExceptionInformation[0] == 1 ? "writing" : r->ExceptionInformation[0] == 8 ? "running" : "reading",
              reinterpret_cast<void*>(r->ExceptionInformation[1]));
    fprintf(stderr, ", thread %lu\n", GetCurrentThreadId());
    SayWhen();
    fflush(stderr);
  }
  return gCrtFilter ? gCrtFilter(ep) : EXCEPTION_CONTINUE_SEARCH;
}

std::terminate_handler gTerminate = nullptr;

void OnTerminate() {
  char what[512] = "no exception (std::terminate was called)";
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      snprintf(what, sizeof what, "%s", x.what());
    } catch (...) {
      snprintf(what, sizeof what, "an exception that is no std::exception");
    }
  }
  // An uncaught throw ends here with its stack still standing: the frames show where it was thrown.
  fprintf(stderr, "\nThe test program ends on an uncaught C++ exception: %s\n", what);
  SayWhen();
  PrintFrames();
  fflush(stderr);
  gTerminate();
}

void OnExit() {
  if (gEnded) return;
  fprintf(stderr, "\nThe test program exits before its tests are done\n");
  SayWhen();
  fflush(stderr);
}

class TestTracker : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& t) override {
    gStarted = true;
    snprintf(gTest, sizeof gTest, "%s.%s", t.test_suite_name(), t.name());
  }
  void OnTestEnd(const ::testing::TestInfo&) override { gTest[0] = 0; }
  void OnTestProgramEnd(const ::testing::UnitTest&) override { gEnded = true; }
};

struct Reporter {
  Reporter() {
    setvbuf(stdout, nullptr, _IONBF, 0);
    setvbuf(stderr, nullptr, _IONBF, 0);
    gCrtFilter = SetUnhandledExceptionFilter(OnCrash);
    gTerminate = std::set_terminate(OnTerminate);
    atexit(OnExit);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestTracker);

    const char* die = getenv("ZORV_TEST_DIE");
    if (!die) return;
    int* volatile nowhere = nullptr;
    if (!strcmp(die, "crash")) *nowhere = 1;
    if (!strcmp(die, "throw")) throw std::runtime_error("ZORV_TEST_DIE asked for an exception");
    if (!strcmp(die, "exit")) exit(7);
  }
};

const Reporter kReporter;

}  // namespace
