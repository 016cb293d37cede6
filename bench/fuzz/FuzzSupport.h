#pragma once
// What the fuzz targets share: the text of an input, a log that does not grow without end
// over millions of inputs, a scratch folder of the process's own, and a check that stops
// the run loudly (libFuzzer keeps the input that tripped it).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// An empty folder for this process, in memory where the machine offers it (/dev/shm), made
// on first use. Each input empties it again (Empty) so that files from one input never
// reach the next.
class Scratch {
public:
    static const std::filesystem::path& Folder() {
        static const std::filesystem::path folder = [] {
            namespace fs = std::filesystem;
            std::error_code error;
            fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
            if (const char* tmp = std::getenv("TATAMI_FUZZ_TMP"); tmp && *tmp) base = tmp;
            fs::path made = base / ("tatami-fuzz-" + std::to_string(::getpid()));
            fs::remove_all(made, error);
            fs::create_directories(made);
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(Folder(), ignored);
            });
            return made;
        }();
        return folder;
    }
    static void Empty() {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(Folder(), error)) {
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
};

// A property every input must keep; on failure the run stops with the message.
inline void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace fuzz
