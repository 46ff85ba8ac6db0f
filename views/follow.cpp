/** @file follow.cpp The follow-train view. Until trains run, only the follow state is kept. */
#include "views/follow.h"

namespace {
int gFollowState = 0;
}  // namespace

int GetFollowMode() { return gFollowState; }
void SetFollowState(int state) { gFollowState = state; }
void EndFollowZug() { gFollowState = 0; }
