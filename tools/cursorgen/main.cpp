// Writes the program's pointer files: cursorgen <folder>. Run through scripts/gen-data.
#include <cstdio>
#include <string>

#include "cursorgen.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cursorgen <cursor folder>\n");
    return 2;
  }
  for (const CursorFile& f : GenerateCursors()) {
    std::string path = std::string(argv[1]) + "/" + f.name;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out || std::fwrite(f.bytes.data(), 1, f.bytes.size(), out) != f.bytes.size() || std::fclose(out) != 0) {
      std::fprintf(stderr, "cursorgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
