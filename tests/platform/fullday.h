// The largest well-formed single-day schedule, for the tests that must show it fits where days are kept.
#pragma once
#include <vector>

/** 24 hour entries, each with a range byte and every second of every minute (odd seconds to state B). */
inline std::vector<unsigned char> FullDay(unsigned char mask) {
  std::vector<unsigned char> s = {mask};
  for (int h = 0; h < 24; h++) {
    s.push_back((unsigned char)h);
    s.push_back((unsigned char)(0x80 + h));
    for (int m = 0; m < 60; m++) {
      s.push_back((unsigned char)m);
      for (int sec = 0; sec < 60; sec++) s.push_back((unsigned char)(0x80 + ((sec & 1) ? 0x40 : 0) + sec));
    }
    s.push_back(254);
  }
  s.push_back(255);
  s.push_back(0);
  return s;
}
