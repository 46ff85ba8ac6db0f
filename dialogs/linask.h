/** @file linask.h The question of the line import: create a line the pasted text names but the layout lacks? */
#pragma once

/** Answers of `AskLinImport`. */
enum LinAskAnswer {
  LINASK_SKIP_CLOSED = 1,  ///< the dialog was closed another way: skip
  LINASK_CREATE = 120,
  LINASK_CREATE_ALL = 121,
  LINASK_SKIP = 122,
  LINASK_SKIP_ALL = 123,
};

/**
 * Asks whether the missing line name is to be created (caption text 12120, the text "%s: %s" of text 12125 and
 * the name, buttons 120 create, 121 create all, 122 skip, 123 skip all). Returns the button, 1 for any other close.
 */
int AskLinImport(const wchar_t* name);
