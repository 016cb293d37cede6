#include "engine/platform/web/WebPlatform.h"

#include <emscripten/emscripten.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// 1: opened; 0: not a web address; -1: the browser refused (a pop-up blocker). A name without
// a scheme is one of the site's own pages, beside the game's page.
// clang-format off
EM_JS(int, tatami_open_in_new_tab, (const char* address), {
    var text = UTF8ToString(address);
    var url;
    try {
        url = new URL(text, window.location.href);
    } catch (e) {
        return 0;
    }
    if (url.protocol !== 'https:' && url.protocol !== 'http:') return 0;
    // With noopener the browser hands back null even when the tab opened, so only an
    // exception counts as a refusal.
    try {
        window.open(url.href, '_blank', 'noopener');
    } catch (e) {
        console.error('Tatami: the browser would not open ' + url.href, e);
        return -1;
    }
    return 1;
});

EM_JS(void, tatami_vibrate, (int milliseconds), {
    // Browsers without a motor have no vibrate; some refuse it before the first tap.
    if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return;
    try {
        navigator.vibrate(milliseconds);
    } catch (e) {
    }
});
// The page's live region (index.html): a screen reader reads what is put into it. Emptied
// first, so the same words said twice are read twice.
EM_JS(void, tatami_announce, (const char* words), {
    var region = document.getElementById('announcer');
    if (!region) return;
    region.textContent = "";
    var text = UTF8ToString(words);
    setTimeout(function () { region.textContent = text; }, 50);
});
// clang-format on

}  // namespace

void WebPlatform::Announce(const std::string& text) { tatami_announce(text.c_str()); }

void WebPlatform::OpenURL(const std::string& url) {
    const int opened = tatami_open_in_new_tab(url.c_str());
    if (opened == 0) {
        log_.ErrorF("OpenURL: \"{}\" is not an http or https address; nothing was opened", url);
        return;
    }
    if (opened < 0) {
        log_.ErrorF("OpenURL: the browser would not open {}", url);
        return;
    }
    log_.InfoF("OpenURL: new tab {}", url);
}

void WebPlatform::Vibrate(int milliseconds) {
    if (milliseconds > 0) tatami_vibrate(milliseconds);
}

bool WebPlatform::TakeQuit() {
    const bool quit = quitRequested_;
    quitRequested_ = false;
    return quit;
}

}  // namespace engine
