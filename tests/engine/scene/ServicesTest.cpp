// What a runtime gets from its host, and runtimes side by side in one process.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Services.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

// Its fields let one scene description bind a signal on a placed object and on a template alike,
// with the ring count showing which calls arrived.
class Bell : public Component {
public:
    int rings = 0;
    ObjectTemplate echo;
    Signal onRing;
    void Ring() { ++rings; }
};

// The handler name is a parameter so that two registries can hold the same component type under
// different method names: a binding to "Ring" resolves in one built with "Ring" and fails in one
// built with "Chime".
std::shared_ptr<Registry> BellRegistry(const char* handler) {
    auto registry = std::make_shared<Registry>();
    registry->Register<Bell>("Bell")
        .Field("echo", &Bell::echo)
        .Field("onRing", &Bell::onRing)
        .Handler(handler, &Bell::Ring);
    return registry;
}

// A's signal and the Echo template's signal both target the Bell on B, so a raise from either one
// must add to B's count.
constexpr const char* kBells = R"({ "objects": [
    { "name": "A", "components": [ { "type": "Bell", "echo": "@Echo",
                                      "onRing": [ { "target": "B#Bell", "method": "Ring" } ] } ] },
    { "name": "B", "components": [ { "type": "Bell" } ] } ],
  "templates": { "Echo": { "name": "Echo", "components": [
    { "type": "Bell", "onRing": [ { "target": "B#Bell", "method": "Ring" } ] } ] } } })";

#if GTEST_HAS_DEATH_TEST
// EXPECT_DEATH runs each use in a child process, so a getter can end that process while the loop
// carries on. The field name is matched against what the child wrote to its error output.
TEST(ServicesDeathTest, AServiceTheHostLeftOutStopsTheGameNamingTheField) {
    const Services none;
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { none.GetSettings(); }, "Services::settings"},
        {[&] { none.GetPlatform(); }, "Services::platform"},
        {[&] { none.GetAds(); }, "Services::ads"},
        {[&] { none.GetRegistry(); }, "Services::registry"},
        {[&] { none.GetContent(); }, "Services::content"},
        {[&] { none.GetLog(); }, "Services::log"},
        {[&] { none.DataFile("SaveData.json"); }, "Services::dataFolder"},
    };
    for (const auto& [use, field] : cases) EXPECT_DEATH(use(), field);
}
#endif

TEST(Services, DataFilesAreNamedInsideTheGivenFolder) {
    Services services;
    services.dataFolder = "/games/data";
    EXPECT_EQ(services.DataFile("settings.json"), "/games/data/settings.json");
    EXPECT_EQ(services.DataFile("notebook"), "/games/data/notebook");
}

TEST(Services, TheHostHearsOfEachFinishedWriteOfTheDataOnly) {
    TempFolder folder;
    std::vector<std::pair<std::string, std::optional<std::string>>> heard;
    Logger logger;
    Services services;
    services.log = &logger;
    // Reading the file back inside the callback records what is on disk at that moment, so the
    // test also proves that the write is complete before the host hears of it.
    services.fileWritten = [&heard](const std::string& path) { heard.emplace_back(path, ReadTextFile(path)); };
    const std::string path = folder.Path("SaveData.json");
    EXPECT_TRUE(services.WriteDataFile(path, "one"));
    EXPECT_TRUE(services.WriteDataFile(path, "two"));
    // Capturing starts after the two good writes, so the single error counted below belongs to the
    // write into a folder that does not exist.
    LogCapture log(logger);
    EXPECT_FALSE(services.WriteDataFile(folder.Path("missing/SaveData.json"), "lost"));
    EXPECT_EQ(log.ErrorTexts().size(), 1u);
    // Writes to the same path without going through the services, so the callback stays silent and
    // the list keeps its two entries.
    EXPECT_TRUE(WriteTextFileAtomic(logger, path, "not the game's data"));

    using Heard = std::vector<std::pair<std::string, std::optional<std::string>>>;
    EXPECT_EQ(heard, (Heard{{path, "one"}, {path, "two"}}));
}

// Two runtimes, each with component types of its own: a binding resolves through the registry
// its scene is built with, and the templates keep that registry after the host lets go of it.
TEST(Services, RuntimesSideBySideBuildWithTheirOwnRegistries) {
    const SceneReadResult read = ReadSceneText(kBells, "bells.json");
    ASSERT_TRUE(read.definition);
    // Both runtimes get the same definition; only the first registry knows the method that its
    // bindings name.
    Runtime ringing(Services{.registry = BellRegistry("Ring")});
    Runtime muted(Services{.registry = BellRegistry("Chime")});
    // The captures have to be attached before the scenes load, since unresolved bindings are
    // reported while building.
    LogCapture ringingLog(ringing.log());
    LogCapture mutedLog(muted.log());
    for (Runtime* runtime : {&ringing, &muted})
        runtime->RegisterScene("Bells", [&read](Scene& scene) {
            for (const std::string& e : BuildScene(read.definition, scene)) scene.runtime().log().Error(e);
        });
    ASSERT_TRUE(ringing.LoadSceneNow("Bells"));
    ASSERT_TRUE(muted.LoadSceneNow("Bells"));
    EXPECT_TRUE(ringingLog.ErrorTexts().empty()) << ringingLog.ErrorTexts()[0];
    const std::vector<std::string> errors = mutedLog.ErrorTexts();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("Ring"), std::string::npos) << errors[0];

    // The registry lives on in the scene's templates alone.
    ringing.services().registry.reset();
    // Each registry was passed in as a temporary, so once the services let go the test holds no
    // reference that could keep it alive.
    muted.services().registry.reset();
    Scene& scene = *ringing.activeScene();
    Bell* a = scene.FindByPath("A")->GetComponent<Bell>();
    Bell* b = scene.FindByPath("B")->GetComponent<Bell>();
    a->onRing.Raise();
    // Needs the Bell type and its handler after the reset, so it works only if the template kept
    // the registry. A's raise made the first ring and this copy's raise makes the second.
    GameObject* echo = scene.Instantiate(a->echo);
    ASSERT_NE(echo, nullptr);
    echo->GetComponent<Bell>()->onRing.Raise();
    EXPECT_EQ(b->rings, 2);
    EXPECT_EQ(muted.activeScene()->FindByPath("B")->GetComponent<Bell>()->rings, 0);
}

class Speaker : public Component {
public:
    // Runs during the load, so the line is already in the capture when LoadSceneNow returns; the
    // object's name in it tells who wrote it.
    void Start() override { logger().InfoF("{} speaks", gameObject().name()); }
};

// Two hosts, each with its logger, and a runtime whose host gave none, all alive at once:
// what a component, the runtime's scene loading and a store the host built with its logger
// write reaches that host's capture and no other.
TEST(Services, EachRuntimeWritesToItsOwnLoggerOnly) {
    TempFolder folder;
    // Kept apart from the two hosts' loggers so that preparing the bad file cannot add lines to
    // their captures.
    Logger setUpLog;
    ASSERT_TRUE(WriteTextFileAtomic(setUpLog, folder.Path("bad.json"), "not settings"));
    auto registry = std::make_shared<Registry>();
    registry->Register<Speaker>("Speaker");
    const SceneReadResult read = ReadSceneText(R"({ "objects": [
        { "name": "Host", "components": [ { "type": "Speaker" } ] } ] })",
                                               "speaker.json");
    ASSERT_TRUE(read.definition);

    Logger firstLog;
    Logger secondLog;
    Runtime first(Services{.registry = registry, .log = &firstLog});
    Runtime second(Services{.registry = registry, .log = &secondLog});
    Runtime unheard(Services{.registry = registry});
    LogCapture firstLines(firstLog);
    LogCapture secondLines(secondLog);
    LogCapture unheardLines(unheard.log());
    EXPECT_EQ(&first.log(), &firstLog);
    // With no logger given, the runtime still has one, and it must be neither of the hosts'.
    EXPECT_NE(&unheard.log(), &firstLog);
    EXPECT_NE(&unheard.log(), &secondLog);

    for (Runtime* runtime : {&first, &second, &unheard})
        runtime->RegisterScene("Speaker", [&read](Scene& scene) { BuildScene(read.definition, scene); });
    ASSERT_TRUE(first.LoadSceneNow("Speaker"));
    // This failure is the first of the two errors expected in the second host's log.
    EXPECT_FALSE(second.LoadSceneNow("Nowhere"));  // no content: the loader says so
    ASSERT_TRUE(unheard.LoadSceneNow("Speaker"));
    // Constructing the settings reads the bad file and reports it to the logger passed in, which
    // gives the second error.
    const Settings store(folder.Path("bad.json"), secondLog);

    using Lines = std::vector<std::string>;
    EXPECT_EQ(firstLines.InfoTexts(), Lines{"Host speaks"});
    EXPECT_TRUE(firstLines.ErrorTexts().empty());
    EXPECT_TRUE(secondLines.InfoTexts().empty());
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(secondLines.ErrorTexts().size(), 2u);
    EXPECT_NE(secondLines.ErrorTexts()[0].find("Scene Nowhere could not be loaded"), std::string::npos);
    EXPECT_NE(secondLines.ErrorTexts()[1].find("Settings file is not valid JSON"), std::string::npos);
    EXPECT_EQ(unheardLines.InfoTexts(), Lines{"Host speaks"});
    EXPECT_TRUE(unheardLines.ErrorTexts().empty());
}

}  // namespace
}  // namespace engine
