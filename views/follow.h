/** @file follow.h The edit window that follows a train. */
#pragma once

/** 0 no train followed, 1 followed, 2 following suspended by user input. */
int GetFollowMode();
/** Sets the follow state (1 following, 2 suspended by user input). */
void SetFollowState(int state);
/** Stops following the followed train. */
void EndFollowZug();
