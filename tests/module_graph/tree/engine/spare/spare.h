/*
 * Returns a constant zero and includes nothing, so it depends on no other header.
 */
#pragma once

inline int spare() {
    return 0;
}
