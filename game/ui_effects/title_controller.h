// A title typed after its text each time the title is shown.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace sl::game {

/// 2.8 s of real time, then one character every 0.07 s appended to whatever
/// Title holds (shown twice on one text, the words are there twice).
class TitleController : public Component {
public:
    std::string vorlanStrig;
    Ref<Text> Title;

    static void describe(TypeBuilder<TitleController>& t);

protected:
    void onEnable() override { startRoutine(Type()); }

private:
    Routine Type();
};

}  // namespace sl::game
