#include "Scripts/Gimmicks/DialNumberChanger.h"

#include <string>
#include "engine/scene/Registration.h"

namespace game {

void DialNumberChanger::OnClick() {
    number = (number + 1) % 10;
    if (number < 0) number += 10;  // a negative start digit from the scene still lands on 0-9
    if (numberText) numberText->text = std::to_string(number);
}

ENGINE_REGISTRATION(DialNumberChanger, registry) {
    registry.Register<DialNumberChanger>("DialNumberChanger")
        .Field("numberText", &DialNumberChanger::numberText)
        .Field("number", &DialNumberChanger::number)
        .Handler("OnClick", &DialNumberChanger::OnClick);
}

}  // namespace game
