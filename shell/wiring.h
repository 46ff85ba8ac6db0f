/**
 * @file wiring.h How the program is wired: start-up's table of the hook setters of the lower layers
 * (shell/wiring.cpp). `InstallLayerHooks` (shell/startup.h) runs it.
 */
#pragma once

/** One row: a setter, and what start-up installs through it or why the default stays. */
struct HookWire {
  const char* setter;  // the setter's name as its module declares it (and notes it, platform/hookwire.h)
  char kind;           // 'S' start-up installs it; 'D' the default is what the program must do; 'O' its owner
                       // installs it around its own use
  void (*install)();   // 'S': the install; otherwise null
  const char* what;    // what is installed, or why the default stays, or who installs it
};

/** The table, top to bottom; count out the number of rows. */
const HookWire* GetWiring(int* count);
/**
 * The start-up rows whose setter's last call left the default (or that were never set): their names,
 * separated by commas, in buf of cap characters (cut to fit). Returns their count.
 */
int UnsetStartHooks(char* buf, int cap);
