// Writes the program's symbol picture bundles and the animation definitions zorv.znm: symgen <data
// folder> [<review folder>]. Run through scripts/gen-data; the review sheets go to the second folder
// when one is given.
#include <cstdio>

#include "tools/genfiles.h"
#include "tools/symgen/scenery.h"
#include "tools/symgen/symgen.h"

int main(int argc, char** argv) {
  if (argc == 3) {
    char* review[2] = {argv[0], argv[2]};
    if (int r = WriteGenerated("symgen", 2, review, GenerateReviewSheets())) return r;
    argc = 2;
  }
  std::vector<SymGenFile> files = GenerateSymBundles();
  const std::string znm = symgen::AnimDefinitions();
  files.push_back({"zorv.znm", std::vector<unsigned char>(znm.begin(), znm.end())});
  return WriteGenerated("symgen", argc, argv, files);
}
