#include "Scripts/Gimmicks/PassNumberPanel.h"

namespace game {

bool PassNumberPanel::CheckClear() const {
    for (std::size_t i = 0; i < dialNumbers.size(); ++i) {
        const DialNumberChanger* dial = dialNumbers[i].Get();
        // A dial without a digit of the code (no answer set yet) never matches.
        if (!dial || i >= collectAnswer.size() || dial->number != collectAnswer[i]) return false;
    }
    return true;
}

}  // namespace game
