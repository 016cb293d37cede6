#include "engine/core/DataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/core/Files.h"

namespace engine {
namespace {

std::string& CurrentPath() {
    static std::string path;
    return path;
}

}  // namespace

void DataFolder::Set(std::string path) { CurrentPath() = std::move(path); }

const std::string& DataFolder::Path() {
    const std::string& path = CurrentPath();
    if (path.empty()) {
        std::fputs("DataFolder::Path: no data folder is set; call DataFolder::Set(ResolveDataFolder(...)) at start-up\n",
                   stderr);
        std::abort();
    }
    return path;
}

std::string DataFolder::File(std::string_view name) { return PathJoin(Path(), name); }

}  // namespace engine
