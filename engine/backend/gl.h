// The OpenGL declarations of the drawing layer, without a loader: OpenGL 3.3
// core on the desktop (Mesa exports the entry points), OpenGL ES 3.0 where
// SL_GLES is defined (the browser's WebGL 2, a phone). Only engine/backend
// includes this. The calls used stay within the OpenGL ES 3.0 subset, so the
// one renderer serves both; the shaders differ only in their preamble.
#pragma once

#ifdef SL_GLES
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif

namespace sl {

/// The first lines of every shader: the GLSL version of the target (3.30
/// core, or ES 3.00 with its precisions). The shader texts follow it.
inline constexpr const char* kGlslPreamble =
#ifdef SL_GLES
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
    "#version 330 core\n";
#endif

/// Whether the context is OpenGL ES (the window asks for the matching one).
inline constexpr bool kGles =
#ifdef SL_GLES
    true;
#else
    false;
#endif

}  // namespace sl
