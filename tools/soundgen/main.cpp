// Writes the program's sound folder: soundgen <sound folder>. Run through scripts/gen-data.
#include "soundgen.h"
#include "tools/genfiles.h"

int main(int argc, char** argv) { return WriteGenerated("soundgen", argc, argv, GenerateSounds()); }
