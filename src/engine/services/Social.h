#pragma once
// The social SDK: initialised once, then told of each app activation. While it covers the game
// (a login or share screen) it asks the game to hide and show itself through `onHide`.

#include <functional>

namespace gw {

class Social {
  public:
    virtual ~Social() = default;
    virtual bool IsInitialized() const = 0;
    // `onInit` runs when the initialisation ends (check `IsInitialized` for the result);
    // `onHide(isGameShown)` whenever the SDK hides or shows the game.
    virtual void Init(std::function<void()> onInit, std::function<void(bool)> onHide) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace gw
