/** @file addf.cpp Embedded data files: the embed flag of the layout. */
#include "files/addf.h"

namespace {

int gEmbed = 0;

}  // namespace

int NetEmbedFiles(int mode) {
  if (mode == 1) gEmbed = 1;
  else if (mode == 2) gEmbed = 0;
  return gEmbed;
}
