/** @file hst.h Stops: what other modules ask of the stop module. */
#pragma once
#include <cstdint>

/** Every stop whose signal element is n gets 0. */
void ClearHstSigRef(uint32_t n);
