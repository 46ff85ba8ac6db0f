/** @file tp.h Tp points: what other modules ask of the Tp module. */
#pragma once
#include <cstdint>

/** Every Tp position whose signal element is n gets 0. */
void ClearTpSigRef(uint32_t n);
