#include "engine/low/low.h"
#include "engine/mid/mid.h"
#include "game/top/top.h"

int top() { return low() + mid(); }
