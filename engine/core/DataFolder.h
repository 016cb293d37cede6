#pragma once
// The application's private data folder: where the save file and the settings live. Where
// it lies on the machine is the platform's choice (engine/platform/DataFolderLocation.h).

#include <string>
#include <string_view>

namespace engine {

// The folder chosen at start-up, process-wide.
class DataFolder {
public:
    static void Set(std::string path);
    // Asserts when no folder has been set: that is a host that forgot to call Set.
    static const std::string& Path();
    static std::string File(std::string_view name);
};

}  // namespace engine
