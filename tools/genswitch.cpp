// The generators link the program's layers but are neither program: the build switch reads as the main program's.
#include "viewer/viewer.h"
extern const int IsViewer = 0;
