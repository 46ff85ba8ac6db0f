/** @file followview.h The edit window that follows a train keeps the train in view. */
#pragma once

/** The navigation calls the follow view makes; tests put recorders here. */
struct FollowNav {
  int (*gotoPos)(int w, int x, int y, int z);
  int (*scrollSubCell)(int w, int dx, int dy);
  void (*setCursorXY)(int w, int x, int y);
};
/** Sets the navigation calls (null: the view navigation's own); returns the former ones. */
const FollowNav* SetFollowNav(const FollowNav* nav);

/**
 * At every simulation step while a train is followed: when the train moved, brings the following window
 * to it by the follow options. 1 when the window was scrolled or repositioned, else 0.
 */
int FollowZugView();

/** Where the following window stood before a question moved it; window -1 when it was not moved. */
struct FollowAskPlace {
  int window;
  int level;
};
/**
 * Before a question about the followed train at (x, y, z) (a switch, an Rp point): a window following the train
 * that shows another level goes to that cell and level, so the user sees what is asked about.
 */
FollowAskPlace FollowWndToQuestion(int x, int y, int z);
/** After the question: with the follow option that keeps the window's level, a moved window goes back to its level at (x, y). */
void FollowWndAfterQuestion(const FollowAskPlace& place, int x, int y);
