// Writes the program's pointer files: cursorgen <cursor folder>. Run through scripts/gen-data.
#include "cursorgen.h"
#include "tools/genfiles.h"

int main(int argc, char** argv) { return WriteGenerated("cursorgen", argc, argv, GenerateCursors()); }
