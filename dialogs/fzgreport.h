/** @file fzgreport.h The report of a vehicle set that could not be loaded (template 176). */
#pragma once
#include "graphics/fzg.h"

/** Shows the report; 1 when the user pressed button 120 (no further reports in this run). */
int ShowFzgReport(const FzgReport* r);
