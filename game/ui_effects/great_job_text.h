// "GREAT JOB" typed letter by letter the first time its text is shown.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace sl::game {

/// One letter every 0.1 s of game time: all nine show 0.9 s after the start.
class GreatJobText : public Component {
public:
    Ref<Text> text;

    static void describe(TypeBuilder<GreatJobText>& t);

protected:
    void onStart() override { startRoutine(Type()); }

private:
    Routine Type();
    std::string great = "GREAT JOB";
};

}  // namespace sl::game
