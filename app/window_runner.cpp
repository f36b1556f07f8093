// Window, renderer and sound set-up, the paced frame loop and screenshots.
#include "app/window_runner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <istream>
#include <streambuf>
#include <thread>

#include "app/browser_loop.h"
#include "app/script_runner.h"
#include "engine/ads/ads_service.h"
#include "engine/audio/audio_system.h"
#include "engine/backend/gl_backend.h"
#include "engine/backend/gl_renderer.h"
#include "engine/backend/gl_ui_resources.h"
#include "engine/backend/png_file.h"
#include "engine/backend/sdl_audio_device.h"
#include "engine/backend/window.h"
#include "engine/backend/window_input.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/render/blob_shadow_set.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace sl::app {

namespace {

/// The longest real frame the game is stepped by (a stall, a dragged window).
constexpr double kMaxFrameSeconds = 0.1;

/// Frames looked at before deciding that drawing is too slow for
/// multisampling, and the busy time (ms, median) that is too slow for 60 fps.
constexpr size_t kQualityWindow = 120;
constexpr float kSlowFrameMs = 14.5f;
/// In a browser, the frame interval (ms, median) below 57 fps: the page is
/// paced by the display, so a frame that misses 60 shows as a longer interval,
/// and multisampling is the dearest part of a software driver's frame.
constexpr float kSlowBrowserFrameMs = 17.5f;

/// How long the window's size must hold before frames are shown again: a
/// window dragged through many sizes is not swapped at each of them.
constexpr std::chrono::milliseconds kSettleTime{150};

/// Reads from another stream until `stop` turns true, then ends, so a
/// script stops at the next command once the window closes.
class StoppableInput : public std::streambuf {
public:
    // `stop` is kept by reference, so the flag must outlive this buffer; runScript passes the
    // runner's own `quit_`.
    StoppableInput(std::streambuf* source, const bool& stop) : src_(source), stop_(stop) {}

protected:
    // Hands out one character at a time, so the flag is looked at before every character and
    // nothing is read ahead. A read that is already waiting on the source is not interrupted.
    int_type underflow() override {
        if (stop_)
            return traits_type::eof();
        int_type c = src_->sbumpc();
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return c;
        ch_ = traits_type::to_char_type(c);
        setg(&ch_, &ch_, &ch_ + 1);
        return c;
    }

private:
    std::streambuf* src_;
    const bool& stop_;
    char ch_ = 0;
};

// Sums the CPU time of all threads, so it can grow faster than the wall clock: two threads busy
// for one second add two seconds.
double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

WindowRunner::WindowRunner(Runtime& runtime) : rt_(runtime) {}

std::unique_ptr<WindowRunner> WindowRunner::create(Runtime& runtime, std::string& error) {
    std::unique_ptr<WindowRunner> r(new WindowRunner(runtime));
    Window::Options wo;
    r->window_ = Window::open(wo, error);
    if (!r->window_)
        return nullptr;
    GlRenderer::Settings gs;
    // SIGHTLINE_MSAA=1 turns multisampling off (slow software drivers, measurements).
    if (const char* msaa = std::getenv("SIGHTLINE_MSAA"); msaa && *msaa) {
        gs.samples = std::clamp(std::atoi(msaa), 1, 8);
        r->adaptive_ = false;
    }
    r->gl_ = GlRenderer::create(gs, error);
    if (!r->gl_) {
        error = "cannot draw: " + error;
        return nullptr;
    }
    logLine("window: " + r->window_->driver() + ", " + r->window_->glDescription() + ", " +
            std::to_string(r->gl_->samples()) + "x multisampling");

    World& world = runtime.world();
    r->resources_ = std::make_unique<GlUiResources>(*r->gl_, world.assets().root());
    r->backend_ = std::make_unique<GlBackend>(world, *r->gl_, *r->resources_);
    r->backend_->onFrameDrawn = [raw = r.get()] { raw->frameDrawn(); };
    ensureBlobShadowSet(world);
    ensureRenderSystem(world).setBackend(r->backend_.get());
    r->input_ =
        std::make_unique<WindowInput>(world.system<UiSystem>(), world.system<InputSystem>());
    r->window_->maxDrawableSize(r->maxW_, r->maxH_);
    r->updateScreenSize();
    // A viewer in front of the window closes adverts; headless runs let them close themselves.
    ensureAdsService(world).setAutoClose(false);
    r->settledAt_ = Clock::now();
    r->notice_ = std::make_unique<ProgressNotice>(world);

    if (AudioSystem* audio = world.system<AudioSystem>()) {
        std::string soundError;
        if (auto device = SdlAudioDevice::open({}, soundError)) {
            logLine("sound: " + std::string(device->name()) + " at " +
                    std::to_string(device->sampleRate()) + " Hz");
            audio->setDevice(std::move(device));
        } else {
            logLine("sound: " + soundError + "; playing silently");
        }
    }
    runtime.hooks().screenshot = [raw = r.get()](const std::string& file) {
        return raw->screenshot(file);
    };
    runtime.hooks().playerInput = [raw = r.get()](bool on) { raw->scriptInput_ = on; };
    return r;
}

WindowRunner::~WindowRunner() {
    if (!busyMs_.empty())
        logLine(statsLine());
    World& world = rt_.world();
    rt_.hooks().screenshot = nullptr;
    rt_.hooks().playerInput = nullptr;
    if (auto* rs = world.system<RenderSystem>(); rs && rs->backend() == backend_.get())
        rs->setBackend(nullptr);
    if (AudioSystem* audio = world.system<AudioSystem>())
        audio->setDevice(nullptr);
    notice_.reset();
    // GPU objects go while the window's context still exists.
    backend_.reset();
    resources_.reset();
    gl_.reset();
    window_.reset();
}

void WindowRunner::frameSize(int& w, int& h) const {
    window_->drawableSize(w, h);
    w = std::clamp(w, 1, maxW_);
    h = std::clamp(h, 1, maxH_);
}

void WindowRunner::updateScreenSize() {
    int dw = 0, dh = 0;
    frameSize(dw, dh);
    input_->setSizes({static_cast<float>(window_->width()), static_cast<float>(window_->height())},
                     {static_cast<float>(dw), static_cast<float>(dh)});
    World& world = rt_.world();
    if (auto* rs = world.system<RenderSystem>())
        rs->setScreenSize(dw, dh);
    if (auto* ui = world.system<UiSystem>())
        ui->setScreenSize({static_cast<float>(dw), static_cast<float>(dh)});
}

void WindowRunner::pollEvents(bool playerInput) {
    using K = WindowEvent::Kind;
    for (const WindowEvent& e : window_->poll()) {
        bool windowEvent = e.kind == K::Quit || e.kind == K::Resized;
        if (!playerInput && !windowEvent)
            continue;
        WindowInput::Outcome o = input_->apply(e);
        // F2 hands the controls to the built-in player and back.
        if (e.kind == K::KeyDown && e.key == Key::F2 && rt_.hooks().bot && rt_.hooks().botPlaying)
            (void)rt_.hooks().bot(!rt_.hooks().botPlaying());
        if (o.resized) {
            (void)window_->keepWithin(maxW_, maxH_);
            updateScreenSize();
            settledAt_ = Clock::now() + kSettleTime;
        }
        if (o.quit)
            quit_ = true;
        if (o.back) {
            auto* in = rt_.world().system<InputSystem>();
            if (!(in && in->backHandler && in->backHandler()))
                quit_ = true;
        }
    }
}

void WindowRunner::adaptQuality() {
    // Software drivers on small machines may not keep 60 fps with
    // multisampling: after a steady stretch of slow frames, turn it off.
    if (!adaptive_ || gl_->samples() <= 1 || busyMs_.size() < kQualityWindow + 2 ||
        busyMs_.size() % kQualityWindow != 0)
        return;
    // In a browser the drawing happens after the program's part of the frame
    // (WebGL queues it), so what tells is the time from frame to frame.
    const std::vector<float>& measure = kInBrowser ? intervalMs_ : busyMs_;
    if (measure.size() < kQualityWindow + 1)
        return;
    std::vector<float> recent(measure.end() - kQualityWindow - 1, measure.end() - 1);
    std::nth_element(recent.begin(), recent.begin() + recent.size() / 2, recent.end());
    float median = recent[recent.size() / 2];
    if (median > (kInBrowser ? kSlowBrowserFrameMs : kSlowFrameMs)) {
        logLine("render: frames take " + std::to_string(static_cast<int>(median)) +
                " ms; multisampling off");
        gl_->setSamples(1);
    }
}

void WindowRunner::pace() {
    // In a browser the frame callback paces the loop (app/browser_loop.h).
    if (kInBrowser)
        return;
    auto now = Clock::now();
    deadline_ +=
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds_));
    if (deadline_ > now) {
        std::this_thread::sleep_until(deadline_);
    } else if (now - deadline_ > std::chrono::duration<double>(frameSeconds_)) {
        deadline_ = now;  // far behind: do not rush to catch up
    }
}

void WindowRunner::frameDrawn() {
    int rawW = 0, rawH = 0;
    window_->currentDrawableSize(rawW, rawH);
    const bool oversized = rawW > maxW_ || rawH > maxH_;
    if (oversized)
        settledAt_ = Clock::now() + kSettleTime;  // until the window is back within
    if (!oversized && Clock::now() >= settledAt_) {
        int dw = 0, dh = 0;
        frameSize(dw, dh);
        gl_->blitToWindow(dw, dh);
        window_->swap();
    }
    if (notice_)
        notice_->update();
    auto done = Clock::now();
    if (busyMs_.empty()) {
        firstFrame_ = done;
        cpuStart_ = processCpuSeconds();
    } else {
        busyMs_.back() = static_cast<float>(
            std::chrono::duration<double, std::milli>(done - frameStart_).count());
    }
    busyMs_.push_back(0);  // filled in when the next frame is done
    if (kInBrowser && busyMs_.size() > 1)
        intervalMs_.push_back(static_cast<float>(
            std::chrono::duration<double, std::milli>(done - lastFrame_).count()));
    adaptQuality();
    lastFrame_ = done;
    cpuEnd_ = processCpuSeconds();
    if (scripting_) {
        pollEvents(scriptInput_);
        if (quit_)
            rt_.world().system<RenderSystem>()->setBackend(nullptr);
    }
    if (!quit_)
        pace();
    frameStart_ = Clock::now();
}

void WindowRunner::beginPlay() {
    // A recording counts frames, so a recorded run steps the fixed frame time
    // (paced to it) rather than the real one: it replays frame for frame.
    fixedStep_ = !rt_.options().record.empty();
    frameSeconds_ = fixedStep_ ? rt_.options().dt : 1.0 / 60.0;
    deadline_ = frameStart_ = Clock::now();
    firstPlayed_ = true;
}

bool WindowRunner::playFrame() {
    if (quit_ || rt_.failed())
        return false;
    pollEvents(true);
    if (quit_)
        return false;
    auto now = Clock::now();
    double dt =
        firstPlayed_ ? frameSeconds_ : std::chrono::duration<double>(now - lastPlayed_).count();
    firstPlayed_ = false;
    lastPlayed_ = now;
    if (fixedStep_)
        rt_.frame();
    else
        rt_.frame(static_cast<float>(std::clamp(dt, 0.0, kMaxFrameSeconds)));
    return true;
}

int WindowRunner::play(std::optional<long> frames, const std::atomic<bool>* stop) {
    beginPlay();
    for (long n = 0; !(stop && *stop) && (!frames || n < *frames) && playFrame(); ++n) {
    }
    return rt_.failed() ? 1 : 0;
}

void WindowRunner::beginScript() {
    scripting_ = true;
    frameSeconds_ = rt_.options().dt;
    deadline_ = frameStart_ = Clock::now();
}

void WindowRunner::endScript() {
    scripting_ = false;
}

int WindowRunner::runScript(std::istream& in, std::ostream& out) {
    beginScript();
    StoppableInput buf(in.rdbuf(), quit_);
    std::istream stoppable(&buf);
    ScriptRunner runner(rt_, out);
    int status = runner.run(stoppable);
    endScript();
    return status;
}

CommandError WindowRunner::screenshot(const std::string& file) {
    int w = 0, h = 0;
    std::vector<uint8_t> px = gl_->readFrame(w, h);
    std::string error;
    if (!writePng(file, px, w, h, error))
        return error;
    return std::nullopt;
}

std::string WindowRunner::statsLine() const {
    // The last entry is the frame still open when the run ended.
    std::vector<float> busy(busyMs_.begin(), busyMs_.end() - (busyMs_.empty() ? 0 : 1));
    size_t frames = busyMs_.size();
    double seconds = std::chrono::duration<double>(lastFrame_ - firstFrame_).count();
    // N frames span N - 1 intervals: 61 frames over one second are 60 fps. A single frame gives 0
    // instead of a division by zero.
    double fps = frames > 1 && seconds > 0 ? static_cast<double>(frames - 1) / seconds : 0;
    double mean = 0, p95 = 0;
    if (!busy.empty()) {
        for (float b : busy)
            mean += b;
        mean /= static_cast<double>(busy.size());
        std::sort(busy.begin(), busy.end());
        // Integer arithmetic picks the entry: with 200 sorted times it is index 190.
        p95 = busy[std::min(busy.size() - 1, busy.size() * 95 / 100)];
    }
    double cpu = frames > 1 ? (cpuEnd_ - cpuStart_) * 1000 / static_cast<double>(frames - 1) : 0;
    char line[256];
    std::snprintf(line, sizeof line,
                  "window: %zu frames in %.2f s (%.1f fps); per frame %.2f ms busy "
                  "(95th percentile %.2f ms), %.2f ms CPU over all threads; %d draw calls",
                  frames, seconds, fps, mean, p95, cpu, gl_ ? gl_->drawCalls() : 0);
    return line;
}

}  // namespace sl::app
