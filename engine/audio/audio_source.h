// A sound emitter on an object: plays its clip once or in a loop, at a volume,
// possibly muted. Positions advance in real (unscaled) time, like a sound
// card's: a paused game (time scale 0) does not pause its music.
//
// A source joins the world's AudioSystem while it is live; without one it can
// be told to play but never advances.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/asset_store.h"
#include "engine/core/component.h"

namespace sl {

class AudioSystem;

class AudioSource : public Component {
public:
    AssetRef<AudioClip> clip;
    /// 0..1; values outside are clamped when mixing.
    float volume = 1;
    bool loop = false;
    /// Starts playing each time the source is enabled.
    bool playOnAwake = true;
    /// A muted source keeps playing (its position moves) but is not heard.
    bool mute = false;

    static void describe(TypeBuilder<AudioSource>& t);

    /// Plays the clip from its start (also when already playing). A source that
    /// is not live, or has no clip, logs why and stays silent.
    void play();
    /// Stops and rewinds.
    void stop();
    bool isPlaying() const { return playing_; }
    /// Seconds into the clip.
    double time() const { return position_; }
    /// Moves within the clip (clamped to its length).
    void setTime(double seconds);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioSystem;
    /// Moves the position on by `seconds`; stops at the end of a clip that
    /// does not loop.
    void advanceBy(double seconds);

    bool playing_ = false;
    bool warnedNoClip_ = false;
    double position_ = 0;
    AudioSystem* system_ = nullptr;
};

}  // namespace sl
