/** @file hookwire.cpp The notes of the hook setters: one row per setter name, in the order they were first set. */
#include "platform/hookwire.h"

#include <cstring>

namespace {

const int kMaxSetters = 160;  // well above the setters there are; more are not noted

struct Note {
  const char* setter;  // a `__func__` string, alive for the whole process
  int installed;
};
Note gNotes[kMaxSetters];
int gCount = 0;

Note* Find(const char* setter) {
  for (int i = 0; i < gCount; i++)
    if (strcmp(gNotes[i].setter, setter) == 0) return &gNotes[i];
  return nullptr;
}

}  // namespace

void HookNoteSet(const char* setter, int installed) {
  if (!setter) return;
  Note* n = Find(setter);
  if (!n) {
    if (gCount >= kMaxSetters) return;
    n = &gNotes[gCount++];
    n->setter = setter;
  }
  n->installed = installed ? 1 : 0;
}

int HookIsSet(const char* setter) {
  const Note* n = setter ? Find(setter) : nullptr;
  return n ? n->installed : -1;
}
