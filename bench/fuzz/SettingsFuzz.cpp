// The settings reader: whatever the file holds, a start reads it without crashing, and the
// first change written afterwards is a file the next start reads back.

#include <fstream>
#include <string>

#include "bench/fuzz/FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    const std::string path = (fuzz::Scratch::Folder() / "settings.json").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    {
        engine::Logger log;
        engine::Settings settings(path, log);
        const int before = settings.GetInt("BGM", -1);
        settings.SetInt("FuzzChange", 7);
        if (settings.Flush()) {
            engine::Settings reread(path, log);
            fuzz::Check(reread.GetInt("FuzzChange") == 7, "a flushed change does not read back");
            fuzz::Check(reread.GetInt("BGM", -1) == before, "a setting read at start is lost by a flush");
        }
    }
    fuzz::Scratch::Empty();
    return 0;
}
