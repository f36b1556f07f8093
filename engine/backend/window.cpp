// SDL2 window, OpenGL context and event conversion.
#include "engine/backend/window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>

#include "engine/backend/gl.h"

namespace sl {

namespace {

// Opening and closing must name the same set: SDL counts the users of each subsystem, so every
// successful init needs exactly one quit.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;

SDL_Window* sdlWindow(void* w) {
    return static_cast<SDL_Window*>(w);
}

}  // namespace

// Goes by keycode, the symbol under the current keyboard layout, not by the key's place. Letters
// and digits are mapped by offset, so Key must keep A to Z and Digit0 to Digit9 consecutive:
// SDLK_c is SDLK_a + 2 and becomes Key::A + 2.
std::optional<Key> keyFromSdl(int32_t keycode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (keycode - SDLK_a));
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (keycode - SDLK_0));
    switch (keycode) {
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_SPACE:
            return Key::Space;
        // Both Enter keys give the same Key, so the game cannot tell them apart.
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_F2:
            return Key::F2;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftCtrl;
        case SDLK_RCTRL:
            return Key::RightCtrl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            return std::nullopt;
    }
}

// Each step that fails fills the error and undoes the steps before it, since no Window exists yet
// whose destructor could do so.
std::unique_ptr<Window> Window::open(const Options& options, std::string& error) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Touches also arrive as mouse events marked SDL_TOUCH_MOUSEID; convert() drops those, so a
    // finger is not reported twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // With a display named that does not answer, SDL settles on a driver that
    // shows nothing; unless that driver was asked for, there is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as not asked for.
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && *asked)) {
        const char* display = SDL_getenv("DISPLAY");
        const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
        // Names the display that was tried: DISPLAY when it has a value, otherwise
        // WAYLAND_DISPLAY, which may be blank.
        error = std::string("cannot show a window: no display server answers at ") +
                (display && *display ? std::string("DISPLAY=") + display
                                     : std::string("WAYLAND_DISPLAY=") + (wayland ? wayland : ""));
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    // The renderer's target (gl.h): OpenGL 3.3 core, or OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    // The attributes have to be set before the window is created, because SDL chooses its pixel
    // format by them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        kGles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The game draws into its own frame and the window only receives
    // copies, unless the renderer draws into the window itself.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options.drawnInto ? 24 : 0);
    // With high DPI allowed the drawable may have more pixels than the window has points; width_
    // and height_ are points, drawableSize() gives pixels.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* win =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (!win) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // SDL cannot ask WebGL to keep the drawing buffer, which screenshots of a
    // frame drawn into the canvas need: the context is made here first with
    // what the renderer wants, and SDL's request then receives that one. No
    // browser-side antialiasing or alpha: the renderer multisamples itself,
    // and the page behind the canvas never shows through.
    EM_ASM(
        {
            Module['canvas'].getContext('webgl2', {
                alpha : false,
                depth : !!$0,
                stencil : false,
                antialias : false,
                preserveDrawingBuffer : !!$0
            });
        },
        options.drawnInto ? 1 : 0);
#endif
    // This also makes the context current, which the driver queries below depend on.
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
        error = std::string(kGles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 context: ") +
                SDL_GetError();
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    // An interval of -1 asks for adaptive sync, where a late frame is shown at once. Not every
    // driver has it, so a refusal falls back to plain sync.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
    if (!options.vsync)
        SDL_GL_SetSwapInterval(0);
    // From here the destructor owns the window, the context and the subsystems.
    std::unique_ptr<Window> w(new Window());
    w->window_ = win;
    w->context_ = ctx;
    // The window manager may have granted another size than the one asked for, and touch positions
    // are scaled by these values.
    SDL_GetWindowSize(win, &w->width_, &w->height_);
    // Resizes the game makes (fullscreen) and window managers that honour it
    // stay within what the driver can draw.
    int maxW = 0, maxH = 0;
    w->maxDrawableSize(maxW, maxH);
    SDL_SetWindowMaximumSize(win, maxW, maxH);
    // Controllers already plugged in arrive as device-added events.
    return w;
}

// The order matters: the controller and the context go before the window, and the subsystems they
// all depend on go last.
Window::~Window() {
    if (gamepad_)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(gamepad_));
    if (context_)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_)
        SDL_DestroyWindow(sdlWindow(window_));
    SDL_QuitSubSystem(kSubsystems);
}

// One controller is held at a time. The index is only good for opening; while one is held, or if
// opening fails, nothing changes.
void Window::openGamepad(int deviceIndex) {
    if (gamepad_ || !SDL_IsGameController(deviceIndex))
        return;
    if (auto* pad = SDL_GameControllerOpen(deviceIndex)) {
        gamepad_ = pad;
        // Later events name the controller by its instance id, not by the device index, so this is
        // what they are compared with.
        gamepadId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    }
}

// Empties SDL's queue, keeping the order. An SDL event gives one window event or none.
std::vector<WindowEvent> Window::poll() {
    std::vector<WindowEvent> out;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        convert(&e, out);
    return out;
}

void Window::convert(const void* raw, std::vector<WindowEvent>& out) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    using K = WindowEvent::Kind;
    // Positions are in window points with y down, as SDL gives them.
    auto pointer = [&](K kind, float x, float y, int id) {
        WindowEvent ev;
        ev.kind = kind;
        ev.position = {x, y};
        ev.pointer = id;
        out.push_back(ev);
    };
    switch (e.type) {
        case SDL_QUIT:
            out.push_back({K::Quit});
            break;
        case SDL_WINDOWEVENT:
            // Sent for resizes by the user and by the program alike. The position carries points,
            // value and aux pixels: at two pixels a point, an 800 x 600 window reports 800, 600
            // and 1600, 1200.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SDL_GetWindowSize(sdlWindow(window_), &width_, &height_);
                int dw = 0, dh = 0;
                drawableSize(dw, dh);
                WindowEvent ev{K::Resized};
                ev.position = {static_cast<float>(width_), static_cast<float>(height_)};
                ev.value = static_cast<float>(dw);
                ev.aux = static_cast<float>(dh);
                out.push_back(ev);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                out.push_back({K::FocusLost});
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                ids_.mouseDown();
                pointer(K::PointerDown, float(e.button.x), float(e.button.y), PointerIds::kMouse);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                ids_.mouseUp();
                pointer(K::PointerUp, float(e.button.x), float(e.button.y), PointerIds::kMouse);
            }
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                break;
            int mx = 0, my = 0;
            // The position is asked for separately, as the wheel fields read here hold only the
            // amounts.
            SDL_GetMouseState(&mx, &my);
            // A flipped event has its amounts reversed; the sign turns them back, so scrolling
            // means the same under either setting.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            WindowEvent w(K::Scroll);
            w.position = {float(mx), float(my)};
            w.pointer = PointerIds::kMouse;
            w.value = flip * float(e.wheel.x);
            w.aux = flip * float(e.wheel.y);
            out.push_back(w);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                pointer(K::PointerMove, float(e.motion.x), float(e.motion.y), PointerIds::kMouse);
            break;
        case SDL_FINGERDOWN: {
            // Touch positions are fractions of the window: 0.25 in a width of 800 is 200. The
            // finger gets its pointer id here, and later events look it up.
            int id = ids_.fingerDown(e.tfinger.fingerId);
            pointer(K::PointerDown, e.tfinger.x * width_, e.tfinger.y * height_, id);
            break;
        }
        case SDL_FINGERMOTION:
            // A finger without an id is ignored, so no move is sent for an unknown pointer;
            // lifting works the same way.
            if (auto id = ids_.finger(e.tfinger.fingerId))
                pointer(K::PointerMove, e.tfinger.x * width_, e.tfinger.y * height_, *id);
            break;
        case SDL_FINGERUP:
            if (auto id = ids_.fingerUp(e.tfinger.fingerId))
                pointer(K::PointerUp, e.tfinger.x * width_, e.tfinger.y * height_, *id);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key gives one KeyDown, not a stream of them.
            if (e.key.repeat)
                break;
            // Press and release are both kept from the game, so it never sees half of the pair.
            if (e.key.keysym.sym == SDLK_F11) {
                if (e.type == SDL_KEYDOWN)
                    toggleFullscreen();
                break;
            }
            WindowEvent ev{e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp};
            ev.key = keyFromSdl(e.key.keysym.sym);
            if (ev.key)
                out.push_back(ev);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For this event `which` is a device index; for removal and input it is an instance
            // id. The two must not be mixed.
            if (!gamepad_) {
                openGamepad(e.cdevice.which);
                // Opening may have failed or the device may be no controller, so the event is sent
                // only if one is now held.
                if (gamepad_)
                    out.push_back({K::GamepadAdded});
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Unplugging a controller that was not in use changes nothing. Afterwards the slot is
            // free for the next one that is added.
            if (gamepad_ && e.cdevice.which == gamepadId_) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(gamepad_));
                gamepad_ = nullptr;
                gamepadId_ = -1;
                out.push_back({K::GamepadRemoved});
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            // The stick axes come first in SDL's order, so this lets the two sticks through and
            // leaves out the triggers.
            if (e.caxis.which == gamepadId_ && e.caxis.axis <= SDL_CONTROLLER_AXIS_RIGHTY) {
                WindowEvent ev{K::GamepadAxis};
                ev.axis = e.caxis.axis;
                // Maps to about -1 to 1; the lowest raw value, -32768, lands slightly below -1.
                ev.value = e.caxis.value / 32767.0f;
                out.push_back(ev);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // The bound keeps the cast inside GamepadButton, whose values must follow SDL's button
            // order.
            if (e.cbutton.which == gamepadId_ && e.cbutton.button < kGamepadButtonCount) {
                WindowEvent ev{e.type == SDL_CONTROLLERBUTTONDOWN ? K::GamepadButtonDown
                                                                  : K::GamepadButtonUp};
                ev.button = static_cast<GamepadButton>(e.cbutton.button);
                out.push_back(ev);
            }
            break;
        default:
            break;
    }
}

void Window::swap() {
    SDL_GL_SwapWindow(sdlWindow(window_));
}

void Window::drawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(sdlWindow(window_), &w, &h);
}

// Needs the context to be current. The zeros matter: a failed query leaves its variable untouched.
void Window::maxDrawableSize(int& w, int& h) const {
    GLint viewport[2] = {0, 0};
    GLint renderbuffer = 0, texture = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    // A query that fails leaves 0: then 4096, the least an OpenGL 3.3 driver offers.
    auto known = [](GLint v) { return v > 0 ? v : GLint{4096}; };
    // A frame has to fit a texture, a renderbuffer and the viewport, so the smallest limit wins.
    // With 16384 for the first two and a viewport of 32768, the answer is 16384 each way.
    const GLint common = std::min(known(renderbuffer), known(texture));
    w = std::min(known(viewport[0]), common);
    h = std::min(known(viewport[1]), common);
}

// Gives the larger of SDL's size and the X server's, per side; SDL's alone where the server cannot
// be asked.
void Window::currentDrawableSize(int& w, int& h) const {
    drawableSize(w, h);
#if defined(SDL_VIDEO_DRIVER_X11)
    // Another program may resize the window at any moment, and the driver
    // sizes its buffers from the server's answer: ask the server too. libX11
    // is already loaded by SDL and the driver; it is looked up, not linked.
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, and the call below fails without it.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdlWindow(window_), &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    using GetGeometry = int (*)(Display*, ::Window, ::Window*, int*, int*, unsigned*, unsigned*,
                                unsigned*, unsigned*);
    // Looked up once, and a failure is remembered too. RTLD_NOLOAD finds the library only if it is
    // already loaded; the handle is never closed, so the pointer stays good.
    static GetGeometry getGeometry = [] {
        void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        return lib ? reinterpret_cast<GetGeometry>(dlsym(lib, "XGetGeometry")) : nullptr;
    }();
    if (!getGeometry)
        return;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height,
                    &border, &depth)) {
        // The cap keeps the unsigned size within int before the comparison.
        w = std::max(w, static_cast<int>(std::min(width, 1u << 30)));
        h = std::max(h, static_cast<int>(std::min(height, 1u << 30)));
    }
#endif
}

// Returns true when it asked for a smaller window. Only the side that is too long shrinks: 5000 x
// 3000 with limits of 4096 becomes 4096 x 3000, since the aspect is not kept.
bool Window::keepWithin(int maxW, int maxH) {
    int dw = 0, dh = 0;
    drawableSize(dw, dh);
    if (dw <= maxW && dh <= maxH)
        return false;
    // Points per pixel may differ from 1 on high-DPI screens.
    const double sx = dw > 0 ? static_cast<double>(width_) / dw : 1;
    const double sy = dh > 0 ? static_cast<double>(height_) / dh : 1;
    const int w = std::max(1, static_cast<int>(std::min(dw, maxW) * sx));
    const int h = std::max(1, static_cast<int>(std::min(dh, maxH) * sy));
    // width_ and height_ are not touched here; they follow when the size event reaches convert().
    SDL_SetWindowSize(sdlWindow(window_), w, h);
    return true;
}

void Window::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    // The desktop kind of fullscreen covers the screen at its present resolution instead of
    // switching the video mode.
    SDL_SetWindowFullscreen(sdlWindow(window_), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

std::string Window::driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "?";
}

std::string Window::glDescription() const {
    // Without a current context the strings are null, and building a std::string from null is
    // undefined, hence the "?".
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(v ? v : "?") + " | " + (r ? r : "?");
}

}  // namespace sl
