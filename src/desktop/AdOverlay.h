#pragma once
// The offline advertisements as the player meets them on the desktop: a full-screen
// "advertisement" card over the game while an interstitial, rewarded or app-open ad is showing,
// with a countdown and then a close button, and a strip where the banner is. Clicking the card
// is the ad's click; the close button ends the ad through the offline service, which pays a
// rewarded video at that point (so a rewarded ad can only be closed once its countdown has run).
//
// The overlay counts real time: a game paused under the ad does not stop its countdown. While
// it is up, it takes every pointer and key, so nothing reaches the game beneath.

#include <optional>

#include "desktop/Canvas2D.h"
#include "engine/services/AdBehaviour.h"

namespace gw {
class Services;
}

namespace gw::desktop {

class AdOverlay {
  public:
    // Seconds before the close button appears.
    static float CountdownFor(AdFormat format);

    // Follows what the services show; call once a frame with the real time elapsed.
    void Update(Services* services, float realDt);
    bool active() const { return showing_.has_value(); }
    std::optional<AdFormat> showing() const { return showing_; }
    float remaining() const;
    bool closable() const { return active() && remaining() <= 0; }

    // A press at a screen point while the overlay is up: the close button, or the ad itself.
    // Returns true when the overlay took the press (always, while it is up).
    bool Press(Services* services, Vec2 screenPoint, Vec2 screenSize);
    // Escape closes the ad when its close button is up.
    bool Escape(Services* services);

    void Draw(Canvas2D& canvas, Services* services, Vec2 screenSize) const;

    // Where the close button sits on a screen of this size.
    static PixelRect CloseButton(Vec2 screenSize);

  private:
    bool Close(Services* services);
    std::optional<AdFormat> showing_;
    float shownFor_ = 0;
    bool clicked_ = false;
};

}  // namespace gw::desktop
