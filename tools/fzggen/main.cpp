// Writes the vehicle library and its zoom bundles into the data folder and puts the vehicles' texts into
// its second language file: fzggen <data folder> [<review folder>]. Run through scripts/gen-data; the
// review sheets go to the second folder when one is given.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/fzggen/fzggen.h"
#include "tools/genfiles.h"

int main(int argc, char** argv) {
  if (argc == 3) {
    char* review[2] = {argv[0], argv[2]};
    if (int r = WriteGenerated("fzggen", 2, review, GenerateFzgReviewSheets())) return r;
    argc = 2;
  }
  if (argc != 2) return WriteGenerated("fzggen", argc, argv, std::vector<FzgGenFile>());
  std::vector<FzgGenFile> files = GenerateFzgFiles();
  const std::string lnv = std::string(argv[1]) + "/zorv.lnv";
  std::FILE* in = std::fopen(lnv.c_str(), "rb");
  if (!in) {
    std::fprintf(stderr, "fzggen: cannot read %s\n", lnv.c_str());
    return 1;
  }
  std::vector<unsigned char> bytes;
  for (int c; (c = std::fgetc(in)) != EOF;) bytes.push_back((unsigned char)c);
  std::fclose(in);
  files.push_back({"zorv.lnv", MergeFzgTexts(bytes)});
  return WriteGenerated("fzggen", argc, argv, files);
}
