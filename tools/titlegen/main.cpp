// Writes the program's title pictures: titlegen <data folder>. Run through scripts/gen-data.
#include "tools/genfiles.h"
#include "tools/titlegen/titlegen.h"

int main(int argc, char** argv) { return WriteGenerated("titlegen", argc, argv, GenerateTitleFile()); }
