/** @file anim.cpp Animated symbols. Until they are built only the animation setting is kept here. */
#include "views/anim.h"

namespace {
int gAnimSetting = ANIM_ALL;
}  // namespace

int GetAnimSetting() { return gAnimSetting; }
void SetAnimSetting(int bits) { gAnimSetting = bits & ANIM_ALL; }
