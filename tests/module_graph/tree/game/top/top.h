/*
 * Declares top() without including the engine headers its definition needs, so includers don't
 * pull them in.
 */
#pragma once

int top();
