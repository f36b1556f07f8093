// Audio source playback state.
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace sl {

// Keeps one source's playing flag and position, and its membership of the world's audio system.
// Enabling joins the system and may start the clip; play can join later if the system appeared
// after that; disabling stops, then leaves. advanceBy moves the position and either wraps it or
// stops at the clip's end.
void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .handler("play", &AudioSource::play)
        .handler("stop", &AudioSource::stop);
}

void AudioSource::play() {
    if (!isLive()) {
        logLine("AudioSource on '" + object().path() + "': cannot play while disabled");
        return;
    }
    if (!clip || clip->frames() == 0) {
        // Logged once in the source's lifetime, so a script that calls play every frame does not
        // flood the log.
        if (!warnedNoClip_) {
            warnedNoClip_ = true;
            logLine("AudioSource on '" + object().path() + "': no clip to play");
        }
        return;
    }
    if (!system_) {
        // The system may have been added after this source was enabled.
        if (auto* sys = world().system<AudioSystem>()) {
            system_ = sys;
            sys->join(*this);
        }
    }
    playing_ = true;
    position_ = 0;
}

void AudioSource::stop() {
    playing_ = false;
    position_ = 0;
}

void AudioSource::setTime(double seconds) {
    double len = clip ? clip->length() : 0.0;
    position_ = std::clamp(seconds, 0.0, len);
}

void AudioSource::advanceBy(double seconds) {
    if (!playing_)
        return;
    double len = clip ? clip->length() : 0.0;
    // The clip may have been cleared or emptied while playing; stopping here also keeps zero out
    // of the fmod below.
    if (len <= 0) {
        stop();
        return;
    }
    position_ += seconds;
    if (position_ >= len) {
        // fmod keeps the overshoot, even over several loops: in a 2 s clip, 1.9 s plus 0.5 s
        // continues at 0.4 s.
        if (loop)
            position_ = std::fmod(position_, len);
        else
            stop();
    }
}

void AudioSource::onEnable() {
    if (auto* sys = world().system<AudioSystem>()) {
        system_ = sys;
        sys->join(*this);
    }
    // Runs after the join, so play finds system_ set and does not join twice. Without a clip it is
    // skipped, and nothing is logged.
    if (playOnAwake && clip)
        play();
}

void AudioSource::onDisable() {
    stop();
    if (system_) {
        system_->leave(*this);
        system_ = nullptr;
    }
}

}  // namespace sl
