#include "engine/core/DataFolder.h"

#include <gtest/gtest.h>

namespace engine {

TEST(DataFolder, FilesAreNamedInsideTheCurrentFolder) {
    DataFolder::Set("/games/data");
    EXPECT_EQ(DataFolder::Path(), "/games/data");
    EXPECT_EQ(DataFolder::File("settings.json"), "/games/data/settings.json");
}

}  // namespace engine
