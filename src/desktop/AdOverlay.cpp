/*
 * Keeps a local picture of the full-screen ad the offline services report and lets the player
 * click or close it. Update must run each frame: it notices when an ad starts, changes or ends and
 * restarts the count that everything else reads. Press and Escape both end an ad through Close,
 * which refuses until the countdown has run. Draw only reads this state, apart from the banner,
 * which it asks the services about directly.
 */
#include "desktop/AdOverlay.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "engine/services/Services.h"

namespace gw::desktop {
namespace {

std::optional<AdFormat> Showing(Services* s) {
    if (!s) return std::nullopt;
    // The mediation service is asked first, so its ad wins if an app-open ad is up as well.
    if (OfflineAdMediation* ads = s->offlineAds(); ads && ads->showing()) return ads->showing();
    if (OfflineAppOpenAds* open = s->offlineAppOpenAds(); open && open->showing())
        return AdFormat::AppOpen;
    return std::nullopt;
}

}  // namespace

float AdOverlay::CountdownFor(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return 10;
        case AdFormat::Interstitial:
            return 5;
        case AdFormat::AppOpen:
            return 3;
        case AdFormat::Banner:
            return 0;
    }
    return 5;
}

void AdOverlay::Update(Services* services, float realDt) {
    const std::optional<AdFormat> now = Showing(services);
    if (now != showing_) {
        showing_ = now;
        shownFor_ = 0;
        clicked_ = false;
        // The frame that brings a change adds no time: its elapsed time belongs to what came
        // before, and a long loading frame must not eat into the countdown.
        return;
    }
    if (showing_) shownFor_ += std::max(realDt, 0.0f);
}

float AdOverlay::remaining() const {
    // An interstitial shown for 3.5 s has 5 - 3.5 = 1.5 s left; past 5 s the result stays at 0.
    return showing_ ? std::max(CountdownFor(*showing_) - shownFor_, 0.0f) : 0.0f;
}

PixelRect AdOverlay::CloseButton(Vec2 screen) {
    // The side is 8% of the shorter screen edge, but at least 40. On 1920 by 1080 it is 86.4,
    // which puts the corner at (1813.6, 973.6). Y grows upwards here, as in the top banner's
    // placing, so this is the upper right.
    const float s = std::max(40.0f, std::min(screen.x, screen.y) * 0.08f);
    return {screen.x - s - 20, screen.y - s - 20, s, s};
}

bool AdOverlay::Close(Services* services) {
    if (!services || !closable()) return false;
    bool closed = false;
    if (showing_ == AdFormat::AppOpen) {
        if (OfflineAppOpenAds* open = services->offlineAppOpenAds())
            closed = open->CloseShowingAd();
    } else if (OfflineAdMediation* ads = services->offlineAds()) {
        closed = ads->CloseShowingAd();
    }
    // Cleared at once rather than at the next Update, so a following ad of the same format still
    // counts as a change and gets its full countdown.
    if (closed) showing_.reset();
    return closed;
}

bool AdOverlay::Press(Services* services, Vec2 p, Vec2 screen) {
    if (!active()) return false;
    if (CloseButton(screen).Contains(p)) {
        // The result is ignored on purpose of the return value: a press on the button during the
        // countdown closes nothing, yet it is still taken and does not count as a click on the ad.
        Close(services);
        return true;
    }
    // The ad's own click, once per showing, as a player tapping the card.
    if (!clicked_ && services) {
        clicked_ = true;
        if (showing_ == AdFormat::AppOpen) {
            if (OfflineAppOpenAds* open = services->offlineAppOpenAds()) open->ClickShowingAd();
        } else if (OfflineAdMediation* ads = services->offlineAds()) {
            ads->ClickShowingAd();
        }
    }
    return true;
}

bool AdOverlay::Escape(Services* services) {
    // Unlike Press, this returns false while the countdown still runs, because it reports whether
    // an ad was really closed.
    return active() && Close(services);
}

void AdOverlay::Draw(Canvas2D& canvas, Services* services, Vec2 screen) const {
    // The banner strip, while the game shows one and no full-screen ad covers it.
    if (!active() && services) {
        if (OfflineAdMediation* ads = services->offlineAds(); ads && ads->bannerVisible()) {
            // 9% of the height, capped at 90: a 720 high screen gives 64.8, a 1080 high one would
            // give 97.2 and gets 90.
            const float h = std::min(90.0f, screen.y * 0.09f);
            const bool top = ads->bannerPosition() == BannerPosition::Top;
            const PixelRect strip{screen.x * 0.2f, top ? screen.y - h : 0, screen.x * 0.6f, h};
            canvas.Rect(strip, {0.95f, 0.95f, 0.9f, 0.95f});
            canvas.RectOutline(strip, {0.5f, 0.5f, 0.45f, 1}, 2);
            TextStyle s;
            s.size = h * 0.35f;
            s.color = {0.2f, 0.2f, 0.2f, 1};
            canvas.Text(strip, "advertisement", s);
        }
    }
    if (!active()) return;
    canvas.Rect({0, 0, screen.x, screen.y}, {0.06f, 0.07f, 0.12f, 0.96f});
    const PixelRect card{screen.x * 0.15f, screen.y * 0.2f, screen.x * 0.7f, screen.y * 0.6f};
    canvas.Rect(card, {0.22f, 0.35f, 0.62f, 1});
    canvas.RectOutline(card, {0.9f, 0.9f, 1, 1}, 3);
    TextStyle title;
    title.size = std::min(screen.y * 0.08f, 64.0f);
    canvas.Text({card.x, card.y + card.height * 0.45f, card.width, card.height * 0.4f},
                "advertisement", title);
    TextStyle line;
    line.size = std::min(screen.y * 0.035f, 28.0f);
    line.color = {0.85f, 0.9f, 1, 1};
    const float left = remaining();
    // Rounded up, so 0.2 s left still reads 1 and the number never shows 0 before the button can
    // be used.
    const auto secs = static_cast<int>(std::ceil(left));
    std::string status;
    if (showing_ == AdFormat::Rewarded)
        status = left > 0 ? fmt::format("reward in {} s", secs) : "reward earned: close to collect";
    else
        status = left > 0 ? fmt::format("you can close this in {} s", secs) : "close to go on";
    canvas.Text({card.x, card.y + card.height * 0.15f, card.width, card.height * 0.25f}, status,
                line);

    const PixelRect close = CloseButton(screen);
    // The same condition as closable(), so the cross appears exactly when Close would accept a
    // press; until then a disc with the seconds holds its place.
    if (left <= 0) {
        canvas.Rect(close, {0.9f, 0.9f, 0.9f, 1});
        TextStyle x;
        x.size = close.height * 0.7f;
        x.color = {0.1f, 0.1f, 0.1f, 1};
        canvas.Text(close, "×", x);
    } else {
        canvas.Circle({close.x + close.width / 2, close.y + close.height / 2}, close.width / 2,
                      {0.3f, 0.3f, 0.35f, 1});
        TextStyle n;
        n.size = close.height * 0.5f;
        canvas.Text(close, fmt::format("{}", secs), n);
    }
}

}  // namespace gw::desktop
