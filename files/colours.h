/** @file colours.h The colour settings: every colour slot's default. */
#pragma once

/** Every colour slot 0..227 gets its default palette colour. */
void SetDefColours();
