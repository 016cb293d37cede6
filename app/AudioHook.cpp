#include "app/AppHooks.h"

#include "engine/audio/AudioBackend.h"

#if !defined(__EMSCRIPTEN__)
#include "engine/audio/openal/OpenALBackend.h"
#endif

namespace app {

std::unique_ptr<engine::AudioBackend> CreateAudioOutput([[maybe_unused]] engine::Logger& log) {
#if defined(__EMSCRIPTEN__)
    return nullptr;  // the browser's sound output belongs to the web page's host
#else
    return engine::CreateOpenALBackend(log);
#endif
}

}  // namespace app
