// The desktop window: an SDL2 window with an OpenGL 3.3 core context and at
// most one game controller, its events turned into WindowEvents. F11 toggles
// fullscreen here, so the game never sees it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/frame_target.h"
#include "engine/backend/pointer_ids.h"
#include "engine/backend/window_event.h"

namespace sl {

class Window {
public:
    struct Options {
        std::string title = "Sightline";
        /// Size in points (portrait by default).
        int width = 540;
        int height = 960;
        bool resizable = true;
        /// Synchronise buffer swaps with the display when it can.
        bool vsync = true;
        /// A depth buffer and contents kept until the next frame, for a
        /// renderer that draws straight into the window (frame_target.h).
        bool drawnInto = kFrameIsWindow;
    };

    /// Opens the window; null with a message when there is no display or no
    /// OpenGL 3.3 context.
    static std::unique_ptr<Window> open(const Options& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drains the pending events.
    std::vector<WindowEvent> poll();
    /// Shows the back buffer.
    void swap();
    /// Size in points, as pointer positions are given.
    int width() const { return width_; }
    int height() const { return height_; }
    /// Size of the drawable in pixels (larger than points on high-DPI screens).
    void drawableSize(int& w, int& h) const;
    /// The drawable's size as the display has it now, before its resize event
    /// has arrived (asked of the X server; elsewhere the same as drawableSize).
    void currentDrawableSize(int& w, int& h) const;
    /// The largest frame the driver can draw and show: its maximum viewport,
    /// render-buffer and texture sizes. Drawing past them crashes some drivers.
    void maxDrawableSize(int& w, int& h) const;
    /// When the drawable has grown past `maxW` x `maxH` pixels (a window
    /// manager or another program resized it), asks for the largest size
    /// within them; true when it asked. Nothing may be drawn to or shown in
    /// the window meanwhile: drivers crash on a window past their limits.
    bool keepWithin(int maxW, int maxH);
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    /// SDL's video driver ("x11", "wayland", "offscreen", ...).
    std::string driver() const;
    /// "4.5 (Core Profile) Mesa ... | llvmpipe ..."
    std::string glDescription() const;

private:
    Window() = default;
    void openGamepad(int deviceIndex);
    void convert(const void* sdlEvent, std::vector<WindowEvent>& out);

    void* window_ = nullptr;   // SDL_Window*
    void* context_ = nullptr;  // SDL_GLContext
    void* gamepad_ = nullptr;  // SDL_GameController*
    int32_t gamepadId_ = -1;   // its joystick instance id
    int width_ = 0, height_ = 0;
    bool fullscreen_ = false;
    PointerIds ids_;
};

/// The engine key for an SDL keycode; none for keys the game does not use.
std::optional<Key> keyFromSdl(int32_t keycode);

}  // namespace sl
