/*
 * Builds scenes from JSON text and files and checks the resulting objects, the error messages and
 * the limits that stop oversized input. Reading gives a definition plus errors, and building turns
 * that definition into objects in a Scene and returns errors of its own; Build joins the two
 * lists. One component type, registered before each test, has a field of each kind used here, so a
 * single class exercises numbers, lists, enums, references, templates and signals. Bad fields are
 * reported and skipped, while input that is too deep or too large is refused with an error instead
 * of exhausting the stack or memory.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/FolderContent.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

#define LOADER_TEST_DIRECTIONS(X) X(North) X(East) X(South) X(West)
// The four directions take 0 to 3 and Max takes 4, one past the last, which is why the error cases
// below try the index 4.
ENGINE_ENUM_WITH_MAX(Direction, int, LOADER_TEST_DIRECTIONS)
#undef LOADER_TEST_DIRECTIONS

class Latch : public Component {
public:
    // The size is part of the type: a list in the file must have exactly four entries, and one of
    // two is an error.
    std::array<int, 4> answer{};
    Direction direction = Direction::North;
    float speed = 0;
    std::string label;
    // Clashes on purpose with the key that normally names a component's type in a scene file.
    std::string type;
    ObjectRef door;
    Ref<Latch> lock;
    ObjectTemplate backButton;
    Signal onOpened;
    // The handlers write here, so a test can see which one a signal reached and with what
    // argument.
    std::vector<std::string> calls;

    void Open() { calls.push_back("Open"); }
    void Press(int pos) { calls.push_back("Press " + std::to_string(pos)); }
};

class LoaderTest : public testing::Test {
protected:
    void SetUp() override {
        // The runtime already shares this registry by the time this runs, so registering now is
        // early enough for a scene built later in a test. The strings are the names that scene
        // files use.
        registry->Register<Latch>("Latch")
            .Field("answer", &Latch::answer)
            .Field("direction", &Latch::direction)
            .Field("speed", &Latch::speed)
            .Field("label", &Latch::label)
            .Field("type", &Latch::type)
            .Field("door", &Latch::door)
            .Field("lock", &Latch::lock)
            .Field("backButton", &Latch::backButton)
            .Field("onOpened", &Latch::onOpened)
            .Handler("Open", &Latch::Open)
            .Handler("Press", &Latch::Press);
    }

    // Builds scene text into a fresh scene and returns the errors.
    std::vector<std::string> Build(const std::string& text) {
        SceneReadResult read = ReadSceneText(text, "test.json");
        // Without a definition there is nothing to build, and scene keeps what it held before the
        // call.
        if (!read.definition) return read.errors;
        scene = std::make_unique<Scene>(runtime, "T");
        auto errors = BuildScene(read.definition, *scene);
        // Reading errors go in front of building errors, so the first entry is the earliest
        // problem found.
        errors.insert(errors.begin(), read.errors.begin(), read.errors.end());
        return errors;
    }

    std::shared_ptr<Registry> registry = std::make_shared<Registry>();
    // The folder does not exist, so loading a scene by name from content must fail; the
    // missing-scene test relies on that.
    FolderContent content{"/nonexistent"};
    // Declared after the registry and the content, whose address it receives, and before the scene
    // that is built on it. Destruction runs the other way, so the scene goes first and the content
    // outlasts the runtime.
    Runtime runtime{Services{.registry = registry, .content = &content}};
    std::unique_ptr<Scene> scene;
};

TEST_F(LoaderTest, FixtureFileFillsEveryKindOfFieldAndWiresSignals) {
    SceneReadResult read = ReadSceneFile(std::string(TATAMI_TEST_DATA_DIR) + "/room.json");
    ASSERT_TRUE(read.definition) << (read.errors.empty() ? "" : read.errors[0]);
    EXPECT_TRUE(read.errors.empty());
    // A scene local to this test instead of the fixture's, because the definition comes from a
    // file and not through Build.
    Scene built(runtime, "Room");
    EXPECT_TRUE(BuildScene(read.definition, built).empty());

    GameObject* closet = built.FindByPath("Closet");
    ASSERT_NE(closet, nullptr);
    EXPECT_EQ(closet->transform().localPosition(), glm::vec3(3, 0, 12));
    auto* latch = closet->GetComponent<Latch>();
    EXPECT_EQ(latch->answer, (std::array<int, 4>{3, 1, 4, 2}));
    EXPECT_EQ(latch->direction, Direction::West);
    EXPECT_FLOAT_EQ(latch->speed, 1.5f);
    EXPECT_EQ(latch->label, "押入れ");
    // The path still finds the door although it is inactive, as the next check shows, so a
    // reference to a switched-off object resolves.
    EXPECT_EQ(latch->door.Get(), built.FindByPath("Closet/Door"));
    EXPECT_FALSE(latch->door->activeSelf());
    EXPECT_EQ(latch->lock.Get(), built.FindByPath("Lock")->GetComponent<Latch>());  // from the include

    // One Raise reaches handlers on two different objects: Open without an argument on the door,
    // and Press on the lock with the 2 stored in its binding.
    latch->onOpened.Raise();
    EXPECT_EQ(latch->door->GetComponent<Latch>()->calls, std::vector<std::string>{"Open"});
    EXPECT_EQ(latch->lock->calls, std::vector<std::string>{"Press 2"});

    // The template builds an instance whose "~" references point into the instance.
    GameObject* instance = built.Instantiate(latch->backButton, closet);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->Path(), "Closet/BackButton");
    EXPECT_EQ(instance->GetComponent<Latch>()->door.Get(), instance->FindChild("Arrow"));
}

TEST_F(LoaderTest, ErrorsNameTheFileTheObjectPathAndTheField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "test.json: A: unknown component type \"Nope\""},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Latch", "colour": 1}]}]}]})",
         "test.json: A/B: Latch.colour: unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Latch", "speed": "fast"}]}]})",
         "test.json: A: Latch.speed: expected a number, found the string \"fast\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Latch", "answer": [1, 2]}]}]})",
         "test.json: A: Latch.answer: expected a list of 4"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Latch", "direction": "Up"}]}]})",
         "test.json: A: Latch.direction: unknown value \"Up\""},
        // Max counts the values: no file may name it, by name or by index.
        {R"({"objects": [{"name": "A", "components": [{"type": "Latch", "direction": "Max"}]}]})",
         "test.json: A: Latch.direction: unknown value \"Max\" (one of: North, East, South, West)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Latch", "direction": 4}]}]})",
         "test.json: A: Latch.direction: expected a value name, found"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Latch", "door": "A/Missing"}]}]})",
         "test.json: A: Latch.door: dangling reference: no object at \"A/Missing\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Latch", "onOpened": [{"target": "A#Latch", "method": "Fly"}]}]}]})",
         "test.json: A: Latch.onOpened: expected a component with the handler Fly, found Latch on A"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Latch", "onOpened": [{"target": "A", "method": "Press"}]}]}]})",
         "test.json: A: Latch.onOpened: handler Press takes an int"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Latch", "backButton": "@None"}]}]})",
         "test.json: A: Latch.backButton: unknown template @None"},
        {R"({"objects": [], "templates": {"T": {"name": "T", "components": [{"type": "Latch", "door": "Gone"}]}}})",
         "test.json (template T): T: Latch.door: dangling reference"},
        {"{\"objects\": [\n  {\"name\": \"A\",}\n]}", "test.json:2:"},
        // Whole numbers beyond what the field holds are errors, not wrapped or cast past their range.
        {R"({"objects": [{"name": "A", "components": [{"type": "Latch", "onOpened": [{"target": "A", "method": "Press", "arg": 1e30}]}]}]})",
         "test.json: A: Latch.onOpened: expected a whole number, found"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Latch", "onOpened": [{"target": "A", "method": "Press", "arg": 4294967296}]}]}]})",
         "test.json: A: Latch.onOpened: the binding's \"arg\" is out of an int's range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Latch", "answer": [1, 2, 3, 5000000000]}]}]})",
         "test.json: A: Latch.answer: the whole number 5000000000 is out of this field's range"},
    };
    for (const Case& c : cases) {
        const auto errors = Build(c.text);
        ASSERT_FALSE(errors.empty()) << c.text;
        // Only the first error is compared, and only for containing the text, so a message may say
        // more, such as a list of the allowed values.
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << "got: " << errors[0];
    }
}

TEST_F(LoaderTest, BadFieldsAreSkippedAndTheRestIsBuilt) {
    const auto errors =
        Build(R"({"objects": [{"name": "A", "components": [{"type": "Latch", "speed": "x", "label": "kept"}]},
                                              {"name": "B"}]})");
    // The bad speed gives a single error and costs neither the next field of the same component
    // nor the object after it.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(scene->FindByPath("A")->GetComponent<Latch>()->label, "kept");
    EXPECT_NE(scene->FindByPath("B"), nullptr);
}

TEST_F(LoaderTest, AComponentWithAFieldNamedTypeNamesItsOwnTypeAsComponent) {
    // When "component" names the type, "type" is free to be an ordinary field and its text is
    // stored as given.
    EXPECT_TRUE(
        Build(R"({"objects": [{"name": "A", "components": [{"component": "Latch", "type": "Pencil"}]}]})").empty());
    EXPECT_EQ(scene->FindByPath("A")->GetComponent<Latch>()->type, "Pencil");
}

TEST_F(LoaderTest, IncludeCycleIsReportedNotFollowed) {
    const std::string dir = std::string(TATAMI_TEST_DATA_DIR);
    // The folder is passed along because the text itself has no place on disk from which
    // cycle.json could be found.
    SceneReadResult read = ReadSceneText(R"({"include": ["cycle.json"]})", "top.json", dir);
    ASSERT_FALSE(read.errors.empty());
    EXPECT_NE(read.errors[0].find("include cycle"), std::string::npos) << read.errors[0];
}

TEST_F(LoaderTest, MissingSceneFileKeepsTheCurrentSceneAndSaysSo) {
    // A scene registered in code needs no file, so it loads in spite of the missing content folder
    // and gives the runtime something to keep.
    runtime.RegisterScene("Here", [](Scene& s) { s.CreateObject("Stay"); });
    ASSERT_TRUE(runtime.LoadSceneNow("Here"));
    // Starts after the first load, so the first error captured belongs to the failing one.
    LogCapture log(runtime.log());
    EXPECT_FALSE(runtime.LoadSceneNow("Elsewhere"));
    EXPECT_EQ(runtime.activeSceneName(), "Here");
    ASSERT_FALSE(log.ErrorTexts().empty());
    // The message gives the full path that was tried, built from the content folder, scenes and
    // the scene's name.
    EXPECT_NE(log.ErrorTexts()[0].find("/nonexistent/scenes/Elsewhere.json"), std::string::npos);
}

}  // namespace

namespace {

// "children" nested depth objects deep, under one root object.
std::string NestedChildren(int depth, const std::string& leaf = R"({"name":"Leaf"})") {
    std::string text;
    // A depth of 2 gives N0 holding N1 holding the leaf. Each step opens an object and a list, so
    // the text nests twice as deep as the objects do.
    for (int i = 0; i < depth; ++i) text += R"({"name":"N)" + std::to_string(i) + R"(","children":[)";
    text += leaf;
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

bool AnyContains(const std::vector<std::string>& lines, const std::string& text) {
    // Looks through all the lines, for tests where the position of the message in the list does
    // not matter.
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

// Deep scene files are refused when they are read, before anything is built: the builder
// and every field reader recurse.
TEST_F(LoaderTest, DeepNestingIsAnErrorNotACrash) {
    const std::vector<std::string> deep = {
        R"({"objects":[)" + NestedChildren(3000) + "]}",
        R"({"objects":[{"name":"A","position":)" + std::string(10000, '[') + std::string(10000, ']') + "}]}",
        R"({"objects":[{"name":"A","components":[{"type":"Latch","answer":)" + std::string(5000, '[') +
            std::string(5000, ']') + "}]}]}",
    };
    for (const std::string& text : deep) {
        LogCapture log(runtime.log());
        const std::vector<std::string> errors = Build(text);
        EXPECT_TRUE(AnyContains(errors, "test.json:1:")) << (errors.empty() ? "" : errors[0]);
        EXPECT_TRUE(AnyContains(errors, "nested deeper than 256 levels"));
    }
    // Within the limit, the deepest object is built where it belongs.
    EXPECT_TRUE(Build(R"({"objects":[)" + NestedChildren(100) + "]}").empty());
    // 100 objects make about 200 levels of text, under the limit of 256; the leaf's presence shows
    // that the chain was built to its end.
    EXPECT_NE(scene->Find("Leaf"), nullptr);
}

// Templates add their nesting to the file's: objects built from templates within templates
// stop at the same depth.
TEST_F(LoaderTest, ObjectsBuiltFromNestedTemplatesStopAtTheDepthLimit) {
    std::string templates;
    for (int t = 0; t < 4; ++t) {
        // T0 ends in a reference to T1, and so on up to T3, which ends in a plain object. Each
        // template alone stays within the reader's limit, so only the building can notice the
        // total.
        const std::string leaf = t < 3 ? R"({"template":"T)" + std::to_string(t + 1) + R"("})" : R"({"name":"Leaf"})";
        templates += (t ? "," : "") + std::string("\"T") + std::to_string(t) + "\":" + NestedChildren(100, leaf);
    }
    const std::vector<std::string> errors =
        Build(R"({"templates":{)" + templates + R"(},"objects":[{"template":"T0"}]})");
    // The templates chain to some 400 objects: T0 and T1 use up 200 levels, and the limit of 256
    // is passed inside T2.
    EXPECT_TRUE(AnyContains(errors, "objects nest deeper than 256 levels"));
}

TEST_F(LoaderTest, IncludesChainedDeeperThanTheLimitStopThere) {
    const TempFolder folder;
    // File 0 includes 1, 1 includes 2, and so on. The last names 300.json, which is not written,
    // but the limit stops the chain before that, so no second error about a missing file appears.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(WriteTextFileAtomic(runtime.log(), folder.Path(std::to_string(i) + ".json"),
                                        R"({"include":[")" + std::to_string(i + 1) + R"(.json"]})", Durability::Cache));
    const SceneReadResult read = ReadSceneFile(folder.Path("0.json"));
    ASSERT_EQ(read.errors.size(), 1u);
    EXPECT_NE(read.errors[0].find("includes nest deeper than 256 files"), std::string::npos) << read.errors[0];
}

TEST_F(LoaderTest, AFileOverTheSizeLimitIsRefusedUnread) {
    const TempFolder folder;
    const std::string path = folder.Path("huge.json");
    ASSERT_TRUE(WriteTextFileAtomic(runtime.log(), path, R"({"objects":[]})"));
    // Growing the file fills it with zero bytes, one past the limit, without writing megabytes of
    // text. The start is still a valid scene, so the size is what gets it refused.
    std::filesystem::resize_file(path, kMaxSceneFileBytes + 1);
    const SceneReadResult read = ReadSceneFile(path);
    EXPECT_EQ(read.definition, nullptr);
    ASSERT_EQ(read.errors.size(), 1u);
    EXPECT_NE(read.errors[0].find(path), std::string::npos) << read.errors[0];
    // 4194304 is 4 times 1024 times 1024; the message gives the limit in plain bytes, after the
    // path.
    EXPECT_NE(read.errors[0].find("more than the 4194304 allowed"), std::string::npos) << read.errors[0];
}

}  // namespace engine
