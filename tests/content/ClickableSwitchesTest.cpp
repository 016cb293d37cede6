// The tap switches of the room objects in the shipped game scene, called by the handler names
// its neighbours' signals use: each sets its own flag, and only that, and says so in one line.
#include <string>
#include <vector>

#include "Scripts/Gimmicks/PuzzleBox.h"
#include "Scripts/ZoomObjects/BoxInMonoireLeft.h"
#include "Scripts/ZoomObjects/BoxInMonoireRight.h"
#include "Scripts/ZoomObjects/Fudzukue.h"
#include "Scripts/ZoomObjects/Garden.h"
#include "Scripts/ZoomObjects/Jubako.h"
#include "Scripts/ZoomObjects/MagagineInSideChest.h"
#include "Scripts/ZoomObjects/Monoire.h"
#include "Scripts/ZoomObjects/SakuraTree.h"
#include "Scripts/ZoomObjects/SideChest.h"
#include "Scripts/ZoomObjects/SketchBook.h"
#include "Scripts/ZoomObjects/Tebunko.h"
#include "Scripts/ZoomObjects/ZabutonsInMonoire.h"
#include "tests/content/ContentTest.h"

namespace game::testing {
namespace {

struct Switch {
    const char* type;    // the component as the scene names it
    const char* enable;  // the handlers the signals call
    const char* disable;
    const char* line;  // the log line, without its True or False
    bool& (*flag)(engine::Component&);
};

template <typename T, bool T::*Flag>
bool& FlagOf(engine::Component& c) {
    return static_cast<T&>(c).*Flag;
}

// The handler names are the scene's own, odd ones included (the box answers to its
// desk-drawer name, the magazine to its misspelt one).
const Switch kSwitches[] = {
    {"Fudzukue", "EnableClickFudzukueDrawar", "DisableClickFudzukueDrawar", "FudzukueDrawar Clickable? ",
     FlagOf<Fudzukue, &Fudzukue::isClickable_FudzukueDrawar>},
    {"Tebunko", "EnableClickTebunko", "DisableClickTebunko", "Tebunko Clickable? ",
     FlagOf<Tebunko, &Tebunko::isClickable_Tebunko>},
    {"SketchBook", "EnableClickSketch", "DisableClickSketch", "Sketch Clickable? ",
     FlagOf<SketchBook, &SketchBook::isClickable_Sketch>},
    {"SideChest", "EnableClickSideChest", "DisableClickSideChest", "SideChest Clickable? ",
     FlagOf<SideChest, &SideChest::isClickable_SideChest>},
    {"MagagineInSideChest", "EnableClickMagagine", "DisableClickManagine", "Magagine Clickable? ",
     FlagOf<MagagineInSideChest, &MagagineInSideChest::isClickable_Magagine>},
    {"PuzzleBox", "EnableClickPuzzleBox", "DisableClickPuzzleBox", "PuzzleBox Clickable? ",
     FlagOf<PuzzleBox, &PuzzleBox::isClickable_puzzleBox>},
    {"Monoire", "EnableClickMonoire", "DisableClickMonoire", "Monoire Clickable? ",
     FlagOf<Monoire, &Monoire::isClickable_Monoire>},
    {"BoxInMonoireLeft", "EnableClickBoxLeft", "DisableClickBoxLeft", "BoxLeft Clickable? ",
     FlagOf<BoxInMonoireLeft, &BoxInMonoireLeft::isClickable_BoxLeft>},
    {"BoxInMonoireRight", "EnableClickBoxRight", "DisableClickBoxRight", "BoxRight Clickable? ",
     FlagOf<BoxInMonoireRight, &BoxInMonoireRight::isClickable_BoxRight>},
    {"ZabutonsInMonoire", "EnableClickZabuton", "DisableClickZabuton", "Zabuton Clickable? ",
     FlagOf<ZabutonsInMonoire, &ZabutonsInMonoire::isClickable_Zabuton>},
    {"Jubako", "EnableClickJubako", "DisableClickFudzukueDrawar", "Jubako Clickable? ",
     FlagOf<Jubako, &Jubako::isClickable_jubako>},
    {"Garden", "EnableClickGarden", "DisableClickGarden", "Garden Clickable? ",
     FlagOf<Garden, &Garden::isClickable_garden>},
    {"Garden", "EnableClickHints", "DisableClickHints", "Garden's hintobject Clickable? ",
     FlagOf<Garden, &Garden::isClickable_hints>},
    // The tree's lines alone read "isClickable?".
    {"SakuraTree", "EnableClickSakuraTree", "DisableClickSakuraTree", "CherryTree isClickable? ",
     FlagOf<SakuraTree, &SakuraTree::isClickable_SakuraTree>},
};

class ClickableSwitchesTest : public ContentTest {
protected:
    void SetUp() override { LoadContentScene("GameScene"); }

    // The one component of that type in the scene.
    engine::Component* The(const std::string& type) {
        std::vector<engine::Component*> found;
        scene().ForEachObject([&](engine::GameObject& o) {
            if (engine::Component* c = o.GetComponentByTypeName(type)) found.push_back(c);
        });
        EXPECT_EQ(found.size(), 1u) << type;
        return found.empty() ? nullptr : found.front();
    }

    // Every switch flag of the table, as a row of values.
    std::vector<bool> AllFlags() {
        std::vector<bool> flags;
        for (const Switch& s : kSwitches) {
            engine::Component* c = The(s.type);
            flags.push_back(c && s.flag(*c));
        }
        return flags;
    }
};

TEST_F(ClickableSwitchesTest, EachSwitchSetsItsOwnFlagAndSaysSo) {
    const engine::Registry& registry = engine::Registry::Global();
    for (std::size_t row = 0; row < std::size(kSwitches); ++row) {
        const Switch& s = kSwitches[row];
        SCOPED_TRACE(std::string(s.type) + " " + s.enable);
        engine::Component* component = The(s.type);
        ASSERT_NE(component, nullptr);
        const engine::TypeInfo* info = registry.For(*component);
        ASSERT_NE(info, nullptr);
        // Off, off again, on, on again: each call sets the flag whatever it was, and logs.
        for (const auto& [handler, value] : {std::pair{s.disable, false}, std::pair{s.disable, false},
                                             std::pair{s.enable, true}, std::pair{s.enable, true}}) {
            const engine::HandlerInfo* call = info->FindHandler(handler);
            ASSERT_NE(call, nullptr) << handler;
            std::vector<bool> expected = AllFlags();
            expected[row] = value;
            const std::size_t mark = log_.InfoTexts().size();
            call->call(*component, 0);
            EXPECT_EQ(AllFlags(), expected) << handler;
            const std::vector<std::string> lines = log_.InfoTexts();
            EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(mark), lines.end()),
                      std::vector<std::string>{std::string(s.line) + (value ? "True" : "False")})
                << handler;
        }
    }
}

}  // namespace
}  // namespace game::testing
