/** @file celledit.h Cell edit dispatch: the property dialog of what lies at the cursor. */
#pragma once

void EditObjAtCursor(int flags);
