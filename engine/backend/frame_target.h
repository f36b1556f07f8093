// Where the renderer draws its frame, chosen at build time: into an
// offscreen frame copied into the window (the desktop), or straight into the
// window's own framebuffer (the browser's canvas).
#pragma once

namespace sl {

/// Under a software rasteriser (a browser without a GPU) the copy is a whole
/// extra pass over the screen. A page resizes its canvas only between
/// frames, which is what the copy guards against on the desktop, where
/// another program may resize the window at any moment.
inline constexpr bool kFrameIsWindow =
#ifdef __EMSCRIPTEN__
    true;
#else
    false;
#endif

}  // namespace sl
