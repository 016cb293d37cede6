#pragma once
// A row of digit dials compared with a code. The panel holds the entry only: its owner sets
// the code, offers the enter button, plays the sounds and reacts to the check.

#include <cstdint>
#include <vector>

#include "Scripts/Gimmicks/DialNumberChanger.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class PassNumberPanel : public engine::Component {
public:
    std::vector<std::int32_t> collectAnswer;                  // one digit per dial; set by the owner
    std::vector<engine::Ref<DialNumberChanger>> dialNumbers;  // scene data, in answer order

    // Whether every dial shows its digit of the code. Changes nothing: a wrong entry stays.
    bool CheckClear() const;
};

}  // namespace game
