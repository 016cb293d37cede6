/*
 * Gives read-only access to a file's bytes, through a memory mapping on the desktop and an owned
 * copy in the browser. The object owns whichever it holds, so data() is valid only while the
 * object lives.
 */
#include "engine/platform/MappedFile.h"

#include <optional>

#include "engine/core/Files.h"

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine {

std::shared_ptr<const MappedFile> MappedFile::Open(const std::string& path) {
    // The constructor is private, which rules out make_shared here.
    std::shared_ptr<MappedFile> file(new MappedFile());
#if !defined(__EMSCRIPTEN__)
    // O_NONBLOCK keeps the open from hanging on a pipe that has no writer; the regular-file check
    // then rejects it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    void* mapping = MAP_FAILED;
    // mmap refuses a length of zero, so an empty file skips it and keeps null data and size 0.
    if (regular && info.st_size > 0)
        mapping = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (!regular || (info.st_size > 0 && mapping == MAP_FAILED)) return nullptr;
    if (info.st_size > 0) {
        file->mapping_ = mapping;
        file->data_ = static_cast<const unsigned char*>(mapping);
        file->size_ = static_cast<std::size_t>(info.st_size);
    }
#else
    FileRead read = ReadFileLimited(path);
    if (!read.Ok()) return nullptr;
    file->copy_ = std::move(read.content);
    file->data_ = reinterpret_cast<const unsigned char*>(file->copy_.data());
    file->size_ = file->copy_.size();
#endif
    return file;
}

MappedFile::~MappedFile() {
#if !defined(__EMSCRIPTEN__)
    if (mapping_) ::munmap(mapping_, size_);
#endif
}

}  // namespace engine
