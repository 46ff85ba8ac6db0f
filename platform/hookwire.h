/**
 * @file hookwire.h Whether each layer hook holds what start-up installed: every hook setter notes here what
 * its last call did, so that start-up's wiring table (shell/wiring.cpp) can be checked in the running program.
 */
#pragma once

/** Setters call it with their own name (`__func__`): installed 1 when a function was set, 0 for the default. */
void HookNoteSet(const char* setter, int installed);
/** What setter's last call did: 1 installed, 0 the default put back, -1 never called. */
int HookIsSet(const char* setter);
