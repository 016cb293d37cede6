#include "Scripts/Gimmicks/DialNumberChanger.h"

#include <string>

namespace game {

void DialNumberChanger::OnClick() {
    number = (number + 1) % 10;
    if (number < 0) number += 10;  // a negative start digit from the scene still lands on 0-9
    if (numberText) numberText->text = std::to_string(number);
}

}  // namespace game
