/*
 * Builds on low() from the layer below, returning its result plus one.
 */
#pragma once

#include "engine/low/low.h"

inline int mid() {
    return low() + 1;
}
