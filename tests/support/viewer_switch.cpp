// Test programs link the shared library as the main program does.
#include "viewer/viewer.h"
extern const int IsViewer = 0;
