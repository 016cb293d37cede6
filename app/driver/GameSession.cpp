#include "app/driver/GameSession.h"

#include <utility>

#include "app/driver/GameIdentity.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/ClipRecipeLoader.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Files.h"
#include "engine/input/TapRouter.h"
#include "engine/platform/DataFolderLocation.h"
#include "engine/platform/EngineComponents.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Viewport.h"

namespace driver {
namespace {

// The music and the room's effects, then the game's own feedback sounds (kept apart so that
// the first folder holds exactly what AudioManager names).
constexpr const char* kSoundFolders[] = {"audio", "feedback-audio"};

}  // namespace

GameSession::GameSession(GameSessionOptions options)
    : content_(std::move(options.content)),
      // The settings file lives in the data folder, so the folder is chosen first.
      dataFolder_(engine::ResolveDataFolder(options.dataDir, kDataFolderName)),
      settings_(engine::PathJoin(dataFolder_, "settings.json")),
      adNetwork_(options.ads),
      ads_(adNetwork_) {
    auto registry = std::make_shared<engine::Registry>();
    engine::RegisterEngineComponents(*registry);
    if (options.registerComponents) options.registerComponents(*registry);
    engine::AudioBackend* audio = &silence_;
    if (options.clips == GameSessionOptions::Clips::Silent) {
        content_.LoadSounds({std::begin(kSoundFolders), std::end(kSoundFolders)}, {"", true});
    } else {
        sound_ = std::make_unique<engine::LatestClipOutput>(std::make_unique<engine::NullAudioBackend>(),
                                                            content_.clipLibrary());
        // Before the first scene starts: its start step already plays the music.
        audio = sound_.get();
    }

    engine::Services services;
    services.settings = &settings_;
    services.dataFolder = dataFolder_;
    services.platform = options.platform;
    services.audio = audio;
    services.ads = &ads_;
    services.registry = std::move(registry);
    services.content = &content_;
    services.views = &views_;
    services.fileWritten = std::move(options.fileWritten);
    runtime_ = std::make_unique<engine::Runtime>(std::move(services));
    if (sound_) runtime_->AddFrameHook([this](double now, double) { sound_->Update(now); });
    engine::RouteTaps(*runtime_);
    FitAdsToScreen();
    runtime_->SetTapInterceptor([this](const engine::PointerEvent& event) {
        // A drag that starts on an ad moves nothing of the game under it.
        if (event.phase != engine::PointerPhase::Tap) return AdAt(event.screenPoint).has_value();
        const glm::vec2 points = ToPoints(event.screenPoint);
        return adNetwork_.HandleTap(points.x, points.y);
    });
    runtime_->AddFrameHook([this](double now, double) {
        // A window resized or a phone turned since the last frame.
        if (runtime_->screenSize() != fittedScreen_ || runtime_->safeArea() != fittedSafeArea_) FitAdsToScreen();
        ads_.Tick(now);
    });
}

GameSession::~GameSession() {
    runtime_.reset();
    settings_.Flush();
}

void GameSession::MakeSounds(const std::string& cacheFolder, const OpenDevice& openDevice) {
    if (!sound_ || !openDevice) return;
    // Without a device nothing would be heard: the scenes keep their silent stand-ins, and
    // the 13 MB of sound is neither made nor held.
    std::unique_ptr<engine::AudioBackend> device = openDevice();
    if (!device) return;
    content_.LoadSounds({std::begin(kSoundFolders), std::end(kSoundFolders)}, {cacheFolder, false});
    sound_->SetOutput(std::move(device));
}

std::function<engine::AdsOverlay()> GameSession::AdsOverlaySource() {
    return [this] { return adNetwork_.GetOverlay(); };
}

std::optional<std::string> GameSession::AdAt(glm::vec2 screen) const {
    const engine::AdsOverlay overlay = adNetwork_.GetOverlay();
    const glm::vec2 points = ToPoints(screen);
    if (overlay.fullScreenShown) return "the full-screen ad";
    if (overlay.banner && overlay.banner->Contains(points.x, points.y)) return "the ad banner";
    return std::nullopt;
}

std::optional<glm::vec2> GameSession::AdClosePoint() const {
    const engine::AdsOverlay overlay = adNetwork_.GetOverlay();
    if (!overlay.fullScreenShown) return std::nullopt;
    // In reference coordinates: the way back from the ads' points of ToPoints.
    const engine::AdRect& close = overlay.closeButton;
    const engine::Viewport v = runtime_->screen();
    return glm::vec2(close.x + close.width * 0.5f, close.y + close.height * 0.5f) *
               (engine::kReferenceResolution.x / engine::kAdPointsWide) +
           glm::vec2(v.safe.left, v.safe.top);
}

// The ads' points start at the safe area's top-left and span it, as an SDK's views do.
void GameSession::FitAdsToScreen() {
    fittedScreen_ = runtime_->screenSize();
    fittedSafeArea_ = runtime_->safeArea();
    const engine::Viewport v = runtime_->screen();
    const float k = engine::kAdPointsWide / engine::kReferenceResolution.x;
    adNetwork_.SetScreenSize((v.reference.x - v.safe.left - v.safe.right) * k,
                             (v.reference.y - v.safe.top - v.safe.bottom) * k);
}

glm::vec2 GameSession::ToPoints(glm::vec2 screen) const {
    const engine::Viewport v = runtime_->screen();
    return (v.ScreenToReference(screen) - glm::vec2(v.safe.left, v.safe.top)) *
           (engine::kAdPointsWide / engine::kReferenceResolution.x);
}

}  // namespace driver
