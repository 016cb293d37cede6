// Every component type a shipped scene file names is registered by the game's and the
// engine's lists, into the registry the host hands them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "Scripts/GameComponents.h"
#include "engine/platform/EngineComponents.h"
#include "engine/scene/Registry.h"

namespace game::testing {
namespace {

// The type of every entry of every "components" list, however deep (templates included):
// its "component", or its "type" when it has no field of that name.
void CollectComponentTypes(const nlohmann::json& node, std::set<std::string>& types) {
    if (node.is_object()) {
        const auto components = node.find("components");
        if (components != node.end() && components->is_array()) {
            for (const nlohmann::json& component : *components) {
                const char* key = component.contains("component") ? "component" : "type";
                if (component.contains(key) && component[key].is_string()) types.insert(component[key]);
            }
        }
        for (const auto& [key, value] : node.items()) CollectComponentTypes(value, types);
    } else if (node.is_array()) {
        for (const nlohmann::json& element : node) CollectComponentTypes(element, types);
    }
}

TEST(Registrations, EveryComponentTypeOfTheShippedScenesIsRegistered) {
    std::set<std::string> named;
    const std::filesystem::path scenes = std::filesystem::path(TATAMI_CONTENT_DIR) / "scenes";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scenes)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false, true);
        ASSERT_FALSE(document.is_discarded()) << entry.path();
        CollectComponentTypes(document, named);
    }
    // The room objects, the services and the engine's own pieces all appear.
    for (const char* expected : {"Monoire", "SaveManager", "Jubako", "PickupObj", "Canvas", "MeshRenderer"})
        EXPECT_TRUE(named.count(expected)) << expected << " is named by no shipped scene";

    engine::Registry registry;  // a registry of this test's own: nothing is registered anywhere else
    engine::RegisterEngineComponents(registry);
    RegisterGameComponents(registry);
    for (const std::string& type : named) EXPECT_NE(registry.Find(type), nullptr) << type << " is not registered";
}

}  // namespace
}  // namespace game::testing
