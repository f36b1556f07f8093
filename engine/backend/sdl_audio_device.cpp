// Queue-fed SDL2 audio output.
#include "engine/backend/sdl_audio_device.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/audio/audio_system.h"

namespace sl {

// Opens an SDL audio device without a callback and feeds it by queueing float samples. open
// settles the rate, channel count and lead from what the device really granted, and update relies
// on those values to mix just enough frames to refill the queue. The object owns both the device
// and one hold on SDL's audio subsystem, which the destructor gives back; the failure paths in
// open do the same by hand, because no object exists yet.
std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(const Settings& settings, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = settings.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(settings.channels == 1 ? 1 : 2);
    want.samples = 1024;
    want.callback = nullptr;  // fed with SDL_QueueAudio
    SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (id == 0) {
        error = std::string("no sound device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Rate and channel count were allowed to change, so a device may answer with, say, 6 channels;
    // only mono and stereo are accepted.
    if (have.format != AUDIO_F32SYS || (have.channels != 1 && have.channels != 2)) {
        error = "the sound device wants a sample format we do not mix";
        SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
    d->device_ = id;
    d->rate_ = have.freq;
    d->channels_ = have.channels;
    // At 48000 Hz a lead of 0.07 s is 3360 frames. The lead is never shorter than one device
    // buffer, or the card could drain the queue in a single gulp.
    d->leadFrames_ =
        std::max<int64_t>(static_cast<int64_t>(settings.lead * have.freq), have.samples);
    const char* driver = SDL_GetCurrentAudioDriver();
    d->name_ = std::string("sdl:") + (driver ? driver : "?");
    // SDL opens devices paused; nothing queued is played until this call.
    SDL_PauseAudioDevice(id, 0);
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int64_t SdlAudioDevice::queuedFrames() const {
    // A stereo frame is 8 bytes, so 8192 queued bytes are 1024 frames. channels_ must not be 0
    // here, which open ensures.
    const int64_t bytesPerFrame = static_cast<int64_t>(sizeof(float)) * channels_;
    return static_cast<int64_t>(SDL_GetQueuedAudioSize(device_)) / bytesPerFrame;
}

void SdlAudioDevice::update(AudioSystem& system, float) {
    // The card's clock, not the frame time, decides how much is mixed: the
    // queue is topped up to the lead, so a slow frame never starves it for
    // long and a fast one never piles sound up.
    int64_t need = leadFrames_ - queuedFrames();
    // With a lead of 3360 frames and 2560 still queued, 800 are mixed; a queue already at the lead
    // is left alone.
    if (need <= 0)
        return;
    buffer_.resize(static_cast<size_t>(need) * channels_);
    system.mix(buffer_.data(), static_cast<int>(need), channels_, rate_);
    // Sources added together can exceed full scale, so the sum is limited before it is queued.
    for (float& s : buffer_)
        s = std::clamp(s, -1.0f, 1.0f);
    if (SDL_QueueAudio(device_, buffer_.data(),
                       static_cast<Uint32>(buffer_.size() * sizeof(float))) == 0)
        mixed_ += need;
}

}  // namespace sl
