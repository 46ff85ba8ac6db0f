/** @file demo.h The small demo layout and its train that a start without switch N shows. */
#pragma once

/** Cell the demo layout is laid out around (level 0): the raster's centre. */
const int DEMO_X0 = 32763, DEMO_Y0 = 32759, DEMO_X1 = 32773, DEMO_Y1 = 32776;
/** The demo depot's track. */
const int DEMO_DEPGL_X = 32763, DEMO_DEPGL_Y = 32770;

/**
 * Lays the demo layout into the empty layout: the loop with its four stops, the depot siding with track 1,
 * the two switches, the scenery and a text cell; then the raster extent. 0, or the number of the first
 * step that failed (the layout keeps what was laid until then).
 */
int BuildDemoLayout();
/**
 * Line "1" and train 1 of it, homed on the demo depot's track, from the demo composition of vehicle set
 * 6256, started out of its depot. 0; 1 the line could not be added; 2 no demo depot; 3 the train could
 * not be made.
 */
int BuildDemoTrain();
