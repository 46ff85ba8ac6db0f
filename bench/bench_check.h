/** @file bench_check.h How a benchmark refuses its figures: the work it timed was not done right. */
#pragma once
#include <cstdio>

namespace bench {

/** Prints why no figure is given; the exit code of a refused run. */
inline int Invalid(const char* why) {
  printf("INVALID: %s; no figures are given\n", why);
  return 1;
}

}  // namespace bench
