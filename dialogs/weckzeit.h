/** @file weckzeit.h The alarm of the simulated clock. */
#pragma once

/** The alarm rings: the simulation stops, then the alarm message asks the user. */
void WeckAlarm();
