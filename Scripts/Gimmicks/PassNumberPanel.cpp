#include "Scripts/Gimmicks/PassNumberPanel.h"
#include "engine/scene/Registration.h"

namespace game {

bool PassNumberPanel::CheckClear() const {
    for (std::size_t i = 0; i < dialNumbers.size(); ++i) {
        const DialNumberChanger* dial = dialNumbers[i].Get();
        // A dial without a digit of the code (no answer set yet) never matches.
        if (!dial || i >= collectAnswer.size() || dial->number != collectAnswer[i]) return false;
    }
    return true;
}

ENGINE_REGISTRATION(PassNumberPanel, registry) {
    // The answers are level data that the owning room objects set in their start steps;
    // the fields are open to scene data as well.
    registry.Register<PassNumberPanel>("PassNumberPanel")
        .Field("collectAnswer", &PassNumberPanel::collectAnswer)
        .Field("dialNumbers", &PassNumberPanel::dialNumbers);
}

}  // namespace game
