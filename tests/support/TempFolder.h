#pragma once
// A fresh, empty folder per test under $TATAMI_TEST_TMP (set by ctest) or the system's
// temporary folder, removed again when the test ends.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

namespace engine {

class TempFolder {
public:
    TempFolder() {
        namespace fs = std::filesystem;
        const char* base = std::getenv("TATAMI_TEST_TMP");
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        std::replace(name.begin(), name.end(), '/', '_');
        root_ = ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / name;
        std::error_code error;
        fs::remove_all(root_, error);
        fs::create_directories(root_);
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Root() const { return root_.string(); }
    std::string Path(std::string_view name) const { return (root_ / name).string(); }

    // Names of the entries directly inside the folder (or a folder in it), sorted.
    std::vector<std::string> Entries(std::string_view inside = {}) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root_ / inside))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path root_;
};

}  // namespace engine
