/** @file dcdraw.h Device-context drawing routines shared by dialogs, the status strip and the render passes. */
#pragma once

/** 1 when device-independent bitmaps may go straight to a device context (set once from the options). */
int GetDibToDev();
