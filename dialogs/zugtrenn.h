/** @file zugtrenn.h The train separation dialogs: where to split a train, and which part stays followed. */
#pragma once
#include <cstdint>

/**
 * Asks which of the two trains a split produced the follow view and the manual control stay with
 * (vehicleA and vehicleB show them): numberA, numberB, or 0 for none; closed otherwise: followedNumber.
 */
uint32_t AskZugHandTrennen(uint32_t followedNumber, uint32_t numberA, uint32_t numberB, uint32_t vehicleA,
                           uint32_t vehicleB);
