// What the data generators share: little-endian byte writers and writing the made files into a folder.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline void Put16(std::vector<unsigned char>* b, uint32_t v) {
  b->push_back((unsigned char)(v & 0xFF));
  b->push_back((unsigned char)(v >> 8 & 0xFF));
}

inline void Put32(std::vector<unsigned char>* b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

/** The generator's command: writes every file (with .name and .bytes) into the folder argv[1]; the exit code. */
template <class File>
int WriteGenerated(const char* prog, int argc, char** argv, const std::vector<File>& files) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", prog);
    return 2;
  }
  for (const File& f : files) {
    std::string path = std::string(argv[1]) + "/" + f.name;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out || std::fwrite(f.bytes.data(), 1, f.bytes.size(), out) != f.bytes.size() || std::fclose(out) != 0) {
      std::fprintf(stderr, "%s: cannot write %s\n", prog, path.c_str());
      return 1;
    }
  }
  return 0;
}
