#pragma once

#include "app/options.h"
#include "engine/low/low.h"
