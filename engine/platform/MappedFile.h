#pragma once
// A file's bytes read-only in memory without reading them all: a mapping of the file on the
// desktop (a CJK font is megabytes, of which a game touches the few glyphs it shows); in the
// browser, whose files already live in memory, a copy.

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

class MappedFile {
public:
    // nullptr when nothing can be read at path (missing, a folder, no permission). An empty
    // file maps to no bytes. Nothing is logged.
    static std::shared_ptr<const MappedFile> Open(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    MappedFile() = default;
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    [[maybe_unused]] void* mapping_ = nullptr;  // what to unmap, when it is a mapping (not on the web)
    std::string copy_;                          // the bytes, when it is not
};

}  // namespace engine
