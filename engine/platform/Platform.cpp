#include "engine/platform/Platform.h"

namespace engine {
namespace {

HeadlessPlatform& DefaultPlatform() {
    static HeadlessPlatform platform;
    return platform;
}

Platform* current = nullptr;

}  // namespace

Platform::~Platform() = default;

Platform& Platform::Current() { return current ? *current : DefaultPlatform(); }

void Platform::SetCurrent(Platform* platform) { current = platform; }

}  // namespace engine
