// Writes the program icons: icongen <icon folder>. Run through scripts/gen-data.
#include "icongen.h"
#include "tools/genfiles.h"

int main(int argc, char** argv) { return WriteGenerated("icongen", argc, argv, GenerateIcons()); }
