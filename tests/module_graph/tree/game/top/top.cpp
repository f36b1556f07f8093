/*
 * Adds low() and mid(); low() runs twice, once directly and once inside mid().
 */
#include "game/top/top.h"
#include "engine/low/low.h"
#include "engine/mid/mid.h"

int top() {
    return low() + mid();
}
