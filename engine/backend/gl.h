// OpenGL 3.3 core declarations without a loader (Mesa exports the entry
// points). Only engine/backend includes this. The calls used stay within the
// OpenGL ES 3.0 subset so that a phone build is a build matter.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
