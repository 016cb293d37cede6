/*
 * Builds scene texts by joining JSON pieces from small functions, then registers them with the
 * runtime so that the game's own scene changes find them. The pieces carry no comma at either end;
 * the scene functions put the commas between them. The fixture counts loads in loads_ as the
 * runtime builds a scene, and RunFade watches that count to see when a fade ends. Scenes have to
 * be registered before they are loaded, and a save file written before the load if the scene's
 * start is to see it.
 */
#pragma once
// Small stand-ins for the three scenes, wired the way the real scene data is: the title,
// the game scene's exits and menu, and the clear scene, each with its confirmation dialog,
// audio and white fade layer; and a fixture that counts scene loads and follows a fade.
// Shared by the tests of the scene and menu classes.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "tests/support/GameTest.h"

namespace game::testing {

// The music and the effects these scenes play; effects up to BackToTitle, in SE order.
inline std::string AudioObject() {
    // The clip names here are the strings that Music() and Effects() give back, so the lists
    // expected in the tests have to use the same spelling.
    return R"({ "name": "Audio",
      "components": [ { "type": "AudioManager",
                        "audioSourceBGM": "Audio/BGM#AudioSource", "audioSourceSE": "Audio/SE#AudioSource",
                        "bgmList": ["bgm-title", "bgm-game", "bgm-clear"],
                        "seList": ["Button01", "Button02", "PouredHotWater", "DrawerOpen", "DrawerClose",
                                   "Exit", "GameStart", "BackToTitle"] } ],
      "children": [ { "name": "BGM", "components": [ { "type": "AudioSource", "loop": true } ] },
                    { "name": "SE", "components": [ { "type": "AudioSource" } ] } ] })";
}

// The dialog covers the whole screen, so nothing behind it can be tapped while it is open.
inline std::string DialogObjects() {
    // Gives two root objects joined by a comma, the script object and its canvas. "@ButtonYes"
    // names an entry under "templates", so a scene that uses this piece also needs YesTemplate().
    // YesParent starts without children, which is why YesButtons() can tell whether a question has
    // made its button.
    return R"({ "name": "Comfirmation",
      "components": [ { "type": "Comfirmation",
                        "comfirmationPanel": "DialogCanvas/ComfirmationPanel",
                        "textEn": "DialogCanvas/ComfirmationPanel/TextEn#Text",
                        "textJa": "DialogCanvas/ComfirmationPanel/TextJa#Text",
                        "buttonYesParent": "DialogCanvas/ComfirmationPanel/YesParent",
                        "buttonYes": "@ButtonYes" } ] },
    { "name": "DialogCanvas", "components": [ { "type": "Canvas", "sortOrder": 10 } ],
      "children": [
        { "name": "ComfirmationPanel",
          "components": [ { "type": "RectTransform", "rect": [0, 0, 1080, 1920] },
                          { "type": "Image", "color": [0, 0, 0, 0.6] } ],
          "children": [
            { "name": "TextEn", "components": [ { "type": "RectTransform", "rect": [0, 400, 1000, 200] },
                                                { "type": "Text" } ] },
            { "name": "TextJa", "components": [ { "type": "RectTransform", "rect": [0, 200, 1000, 200] },
                                                { "type": "Text" } ] },
            { "name": "YesParent", "components": [ { "type": "RectTransform", "rect": [-250, -300, 300, 160] } ] },
            { "name": "ButtonNo",
              "components": [ { "type": "RectTransform", "rect": [250, -300, 300, 160] },
                              { "type": "Image", "sprite": "button-no" },
                              { "type": "Button", "onClick": [ { "target": "Comfirmation#Comfirmation",
                                                                 "method": "OnNoButton" } ] } ] } ] } ] })";
}

// The Yes button has no click behaviour of its own: each question gives it one.
inline std::string YesTemplate() {
    // A key with its value, not a whole object: the caller wraps it in the braces of "templates".
    // Anchors from 0 to 1 with a zero sizeDelta stretch the button over its parent, so it takes
    // the 300 by 160 of YesParent.
    return R"("ButtonYes": { "name": "ButtonYes",
      "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                      { "type": "Image", "sprite": "button-yes" } ] })";
}

// Sort order 20 puts the white layer above the dialog's 10. The panel starts at alpha 0, the
// opacity the tests expect in a freshly loaded scene. Nothing here marks the canvas inactive,
// though the tests expect it hidden after loading.
inline std::string WhiteObjects() {
    return R"({ "name": "WhiteCanvas", "components": [ { "type": "Canvas", "sortOrder": 20 } ],
      "children": [ { "name": "WhitePanel",
                      "components": [ { "type": "RectTransform", "rect": [0, 0, 1080, 1920] },
                                      { "type": "Image", "color": [1, 1, 1, 0] } ] } ] })";
}

// The arguments are pasted in unescaped, so they must not hold quotes or backslashes. The extra
// text lands right after the method's closing quote and has to begin with a comma: with R"(,
// "arg": 1)" the entry ends in "method": "OnClickMenu", "arg": 1.
inline std::string UiButton(const std::string& name, int x, int y, const std::string& target, const std::string& method,
                            const std::string& extra = "") {
    return R"({ "name": ")" + name + R"(",
      "components": [ { "type": "RectTransform", "rect": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(, 300, 140] },
                      { "type": "Image", "sprite": "button" },
                      { "type": "Button", "onClick": [ { "target": ")" +
           target + R"(", "method": ")" + method + "\"" + extra + R"( } ] } ] })";
}

// The key for the white canvas is "WhiteCanvas" here and in the clear scene, but "whiteCanvas" in
// the game scene; each has to match the component that reads it.
inline std::string TitleSceneText() {
    return R"({ "scene": "TitleScene",
  "objects": [
    { "name": "SaveManager", "components": [ { "type": "SaveManager" } ] },
    )" + AudioObject() +
           R"(,
    { "name": "TitleManager",
      "components": [ { "type": "TitleManager", "continueButton": "Canvas/ContinueButton",
                        "whitePanel": "WhiteCanvas/WhitePanel", "WhiteCanvas": "WhiteCanvas" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ )" +
           UiButton("StartButton", 0, 300, "TitleManager#TitleManager", "OnStartButton") + ", " +
           UiButton("ContinueButton", 0, 0, "TitleManager#TitleManager", "OnContinueButton") + ", " +
           UiButton("PrivacyButton", 0, -300, "TitleManager#TitleManager", "OnPrivacyButton") + R"( ] },
    )" + DialogObjects() +
           ",\n" + WhiteObjects() + R"(
  ],
  "templates": { )" +
           YesTemplate() + R"( } })";
}

// The game scene's exits and menu. "ExitWay" stands for the way out behind the opened exit
// door; the rooms themselves are left out.
inline std::string GameSceneText() {
    // One string serves as the click target of the menu buttons and as the reference held by
    // GoogleAds. The object defined below spells its name out separately, so a rename has to
    // change both.
    const std::string menu = "HamburgerMenu#HamburgerMenu";
    return R"({ "scene": "GameScene",
  "objects": [
    { "name": "SaveManager", "components": [ { "type": "SaveManager" } ] },
    )" + AudioObject() +
           R"(,
    { "name": "GameManager",
      "components": [ { "type": "GameManager", "whitePanel": "WhiteCanvas/WhitePanel",
                        "whiteCanvas": "WhiteCanvas" } ] },
    { "name": "HamburgerMenu",
      "components": [ { "type": "HamburgerMenu", "menuPanel": "Canvas/MenuPanel",
                        "menus": ["Canvas/MenuPanel/Page0", "Canvas/MenuPanel/Page1",
                                  "Canvas/MenuPanel/Page2", "Canvas/MenuPanel/Page3"],
                        "backButton": "Canvas/MenuPanel/BackButton" } ] },
    { "name": "Ads", "components": [ { "type": "GoogleAds", "hamburgerMenu": ")" +
           menu + R"(" },
                                     { "type": "GoogleAdsBanner" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ )" +
           UiButton("MenuButton", -380, 880, menu, "ToggleMenu") + ", " +
           UiButton("ExitWay", 380, 880, "GameManager#GameManager", "Clear") + R"(,
        { "name": "MenuPanel",
          "components": [ { "type": "RectTransform", "rect": [0, -100, 1080, 1500] },
                          { "type": "Image", "color": [0.9, 0.9, 0.8, 1] } ],
          "children": [
            { "name": "Page0", "children": [ )" +
           UiButton("TitleButton", 0, 300, "GameManager#GameManager", "onBackToTitleButton") + ", " +
           UiButton("WalkthroughButton", 0, 0, menu, "onClickButton03") + ", " +
           UiButton("Page1Button", 0, -300, menu, "OnClickMenu", R"(, "arg": 1)") + R"( ] },
            { "name": "Page1" },
            { "name": "Page2" },
            { "name": "Page3", "children": [ { "name": "WalkthroughText",
                "components": [ { "type": "RectTransform", "rect": [0, 0, 800, 800] },
                                { "type": "Text", "text": "1. 団子 / Dango" } ] } ] },
            )" +
           UiButton("BackButton", -380, -650, menu, "OnBackButton") + R"( ] } ] },
    )" + DialogObjects() +
           ",\n" + WhiteObjects() + R"(
  ],
  "templates": { )" +
           YesTemplate() + R"( } })";
}

// Unlike the title and the game scene, this one has no SaveManager object; the save seen by its
// tests is the file on disk.
inline std::string ClearSceneText() {
    return R"({ "scene": "ClearScene",
  "objects": [
    )" + AudioObject() +
           R"(,
    { "name": "ClearManager",
      "components": [ { "type": "ClearManager", "whitePanel": "WhiteCanvas/WhitePanel",
                        "WhiteCanvas": "WhiteCanvas" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ )" +
           UiButton("ExitButton", 0, 200, "ClearManager#ClearManager", "OnExitButton") + ", " +
           UiButton("BackToTitleButton", 0, -200, "ClearManager#ClearManager", "OnBackToTitleButton") + R"( ] },
    )" + DialogObjects() +
           ",\n" + WhiteObjects() + R"(
  ],
  "templates": { )" +
           YesTemplate() + R"( } })";
}

// A save file as the game writes it, with the given gimmick flags set.
inline std::string SaveFileText(const std::vector<int>& gimmicks = {}) {
    // Writes a JSON array of count booleans, true at the listed indexes: list(3, {1}) gives
    // [false,true,false]. Repeated indexes change nothing, and those outside 0 to count - 1 are
    // ignored.
    auto list = [](int count, const std::vector<int>& set) {
        std::string out = "[";
        for (int i = 0; i < count; ++i) {
            bool on = false;
            for (int s : set) on = on || s == i;
            // One side has to be a std::string, as two character pointers cannot be added.
            out += (i ? "," : "") + std::string(on ? "true" : "false");
        }
        return out + "]";
    };
    // The text is compared byte for byte with the file, so key order and the lack of spaces
    // matter. A blank record has 382 characters: 103 for each list of 17, 139 for the list of 23,
    // and 37 for keys and punctuation. Each flag set takes one off, "true" being shorter than
    // "false".
    return "{\"getItems\":" + list(17, {}) + ",\"usedItems\":" + list(17, {}) + ",\"gimmick\":" + list(23, gimmicks) +
           "}";
}

// Base of the scene tests. Derived classes register their scenes in SetUp; the helpers that read
// objects look at the scene active at the time of the call, so after a change they show the new
// scene.
class SceneFlowTest : public GameTest {
protected:
    // Registers the scene for the game's own LoadScene, counting each time it is built.
    void RegisterCountedScene(const std::string& name, const std::string& text) {
        // The text is parsed once, at registration, and its errors fail the test even if the scene
        // is never loaded.
        engine::SceneReadResult read = engine::ReadSceneText(text, name + ".json");
        for (const auto& e : read.errors) ADD_FAILURE() << e;
        auto definition = read.definition;
        // The callback holds this, so it may run only while the fixture lives.
        runtime_.RegisterScene(name, [this, definition, name](engine::Scene& scene) {
            // Counted before the definition is checked, so a scene whose text could not be read
            // still counts as loaded and RunFade does not wait for it in vain.
            ++loads_[name];
            if (!definition) return;
            for (const auto& e : engine::BuildScene(definition, scene)) ADD_FAILURE() << name << ": " << e;
        });
    }
    void RegisterThreeScenes() {
        RegisterCountedScene("TitleScene", TitleSceneText());
        RegisterCountedScene("GameScene", GameSceneText());
        RegisterCountedScene("ClearScene", ClearSceneText());
    }
    // A failed ASSERT leaves this helper only; the calling test goes on, with the failure
    // recorded.
    void LoadNow(const std::string& name) { ASSERT_TRUE(runtime_.LoadSceneNow(name)); }
    int TotalLoads() const {
        int total = 0;
        for (const auto& [name, count] : loads_) total += count;
        return total;
    }

    // Shown or hidden, by path from a root.
    engine::GameObject* Object(const std::string& path) {
        // A missing path is recorded as a failure but null is still returned, and the helpers
        // below use the result at once, so their paths have to exist in the active scene.
        engine::GameObject* o = scene().FindByPath(path);
        EXPECT_NE(o, nullptr) << "no object " << path;
        return o;
    }
    // A missing object is no failure here but reads as hidden, so false alone does not tell the
    // two apart. An active object under an inactive parent is hidden too.
    bool Shown(const std::string& path) {
        engine::GameObject* o = scene().FindByPath(path);
        return o != nullptr && o->activeInHierarchy();
    }
    float WhiteOpacity() { return Object("WhiteCanvas/WhitePanel")->GetComponent<engine::Image>()->color.w; }
    std::string QuestionEn() {
        return Object("DialogCanvas/ComfirmationPanel/TextEn")->GetComponent<engine::Text>()->text;
    }
    std::string QuestionJa() {
        return Object("DialogCanvas/ComfirmationPanel/TextJa")->GetComponent<engine::Text>()->text;
    }
    bool DialogOpen() { return Shown("DialogCanvas/ComfirmationPanel"); }
    std::size_t YesButtons() { return Object("DialogCanvas/ComfirmationPanel/YesParent")->ChildCount(); }

    // Lists clips in the order played since the last ClearPlayed, across scene changes, with music
    // left out.
    std::vector<std::string> Effects() const {
        std::vector<std::string> out;
        for (const auto& p : audio_.Played())
            if (p.kind == engine::NullAudioBackend::PlayedSound::Kind::Effect) out.push_back(p.clip);
        return out;
    }
    std::vector<std::string> Music() const {
        std::vector<std::string> out;
        for (const auto& p : audio_.Played())
            if (p.kind == engine::NullAudioBackend::PlayedSound::Kind::Music) out.push_back(p.clip);
        return out;
    }
    // The optional is empty while there is no file, which is how tests check that nothing was
    // saved.
    std::optional<std::string> SaveFile() { return ReadDataFile("SaveData.json"); }
    // Called after the title has loaded, this leaves the continue button as the start step set it.
    void WriteSaveFile(const std::string& text) {
        ASSERT_TRUE(engine::WriteTextFileAtomic(logger_, DataFile("SaveData.json"), text));
    }

    // Runs frames until a scene is loaded (or maxFrames pass), noting each opacity the white
    // panel takes on the way, starting with the one it has now.
    struct FadeRun {
        // Includes the frame in which the scene was loaded; equals maxFrames if none was.
        int frames = 0;
        std::vector<float> opacities;
        std::string loaded;  // "" when nothing was loaded
    };
    // The default limit of 400 frames is far above the roughly 102 that a fade takes, so reaching
    // it means that no load is coming.
    FadeRun RunFade(int maxFrames = 400) {
        FadeRun run;
        // Comparing the total rather than the scene name also catches a reload of the same scene.
        const int before = TotalLoads();
        run.opacities.push_back(WhiteOpacity());
        while (run.frames < maxFrames) {
            runtime_.Step();
            ++run.frames;
            // Tested before the opacity is read: after a load the white panel is the new scene's,
            // and its 0 would be added to the fade as one entry too many.
            if (TotalLoads() != before) {
                run.loaded = runtime_.activeSceneName();
                break;
            }
            // Keeps changes only. The opacity rises about every second frame, so some 102 frames
            // give 51 entries.
            if (WhiteOpacity() != run.opacities.back()) run.opacities.push_back(WhiteOpacity());
        }
        return run;
    }

    // Belongs to the fixture, so counts last across scene changes. Reading an unknown name with []
    // adds it with 0, which leaves TotalLoads() unchanged.
    std::map<std::string, int> loads_;
};

}  // namespace game::testing
