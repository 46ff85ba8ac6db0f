/** @file eventpost.cpp The writer the lower model folders report events through. */
#include "network/eventpost.h"

#include "platform/hookwire.h"

namespace {

EventPostFn gPost = nullptr;

}  // namespace

void SetEventPostHook(EventPostFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  gPost = fn;
}

int PostEvent(int kind, int x, int y, int z, uint32_t lineId, uint32_t lineId2, uint32_t trainNumber, uint32_t ref) {
  return gPost ? gPost(kind, x, y, z, lineId, lineId2, trainNumber, ref) : 1;
}
