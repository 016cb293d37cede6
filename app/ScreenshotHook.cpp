#include <memory>
#include <string>

#include "app/AppHooks.h"
#include "engine/ads/AdsOverlayLayer.h"
#include "engine/core/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/ViewCapture.h"
#include "engine/render/gl/FrameCapture.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/render/gl/Renderer.h"
#include "engine/scene/Runtime.h"

namespace app {
namespace {

// The off-screen context and renderer, made at the first screenshot and kept for the
// next ones (a script may take many).
struct OffscreenRenderer {
    std::unique_ptr<engine::OffscreenContext> context;
    std::unique_ptr<engine::Renderer> renderer;
    std::string failure;
    bool tried = false;

    ~OffscreenRenderer() {
        // The renderer's GL objects go while their context is current.
        if (context) context->Bind();
        renderer.reset();
    }

    // log: where the renderer, once made, reports what it cannot draw.
    bool Ready(engine::Logger& log, glm::ivec2 size, std::string& error) {
        if (!tried) {
            tried = true;
            context = engine::OffscreenContext::Create(size, failure);
            if (context) {
                renderer = std::make_unique<engine::Renderer>(log);
                if (!renderer->Initialise(failure)) {
                    renderer.reset();
                    context.reset();
                }
            }
        }
        if (!context) {
            error = "cannot render off-screen: " + failure;
            return false;
        }
        context->Resize(size);
        context->Bind();
        return true;
    }
};

}  // namespace

void InstallOffscreenHooks(driver::DriverHooks& hooks) {
    auto offscreen = std::make_shared<OffscreenRenderer>();
    // Pictures for the notebook, taken by the same renderer while the game runs headless (a
    // window installs its own over this one).
    hooks.captureViews = [weak = std::weak_ptr<OffscreenRenderer>(offscreen)](engine::Runtime& runtime) {
        engine::ViewPictures* views = runtime.services().views;
        if (!views) return;
        engine::Logger& log = runtime.log();
        engine::CaptureViewsWith(*views, [weak, &log](glm::ivec2 size) -> engine::Renderer* {
            const std::shared_ptr<OffscreenRenderer> renderer = weak.lock();
            std::string error;
            if (!renderer || !renderer->Ready(log, size, error)) {
                log.ErrorF("No picture of the view: {}", error.empty() ? "no renderer" : error);
                return nullptr;
            }
            return renderer->renderer.get();
        });
    };
    hooks.screenshot = [offscreen](engine::Runtime& runtime, const driver::DriverHooks::AdsOverlaySource& adsOverlay,
                                   const std::string& file, std::string& error) {
        // The frame as the runtime's screen shows it (1080 x 1920 unless the host says
        // otherwise).
        const glm::ivec2 size = glm::max(glm::ivec2(glm::round(runtime.screenSize())), glm::ivec2(1));
        if (!offscreen->Ready(runtime.log(), size, error)) return false;
        offscreen->renderer->SetOverlay(engine::AdsOverlayLayer(adsOverlay));
        offscreen->renderer->DrawFrame(runtime.activeScene(), size);
        if (!engine::SavePng(runtime.log(), file, size.x, size.y, offscreen->context->ReadPixels())) {
            error = "cannot write " + file;
            return false;
        }
        return true;
    };
}

}  // namespace app
