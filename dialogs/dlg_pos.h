/** @file dlg_pos.h Go to position and the saved positions (menu commands 311, 312, 582). */
#pragma once

/** The list of saved positions (menu command 311 and the alarm of a position mark); the last dialog result. */
int VerwaltePosCmd();
