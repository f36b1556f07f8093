// Static flags that screens of other subsystems own and the level flow reads:
// declared here so that the game controller can read them while those screens
// do not exist yet. Their owners refer to these same variables.
#pragma once

namespace sl::game {

struct Skin;  // a catalogue record, passed by pointer only

struct SharedFlags {
    SharedFlags() = delete;

    /// `SpecialItemProgress.Topen`: a special item screen is pending or open.
    static inline bool Topen = false;
    /// `SkinSelected.nbtest`: the one-level skin trial counter (1 while a trial runs).
    static inline int nbtest = 0;
    /// `BGSpecialController.skinSetter`: the special package being tried.
    static inline Skin* skinSetter = nullptr;
};

}  // namespace sl::game
