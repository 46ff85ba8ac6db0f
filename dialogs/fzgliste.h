/** @file fzgliste.h The vehicle list dialog. */
#pragma once
#include <cstdint>

/** Runs the vehicle list in mode m; returns the chosen vehicle id, or 0. */
uint32_t FzgListe(int m);
