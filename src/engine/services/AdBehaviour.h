#pragma once
// How an offline advertisement behaves: whether a request fills, how long it takes, whether the
// show works, whether the player clicks, what it pays and, for rewarded videos, in which order
// the reward and the close arrive. Settings and tests choose it per format; `AdOutcome` is the
// one-word form the headless runner switches between.

#include <optional>
#include <string>
#include <string_view>

namespace gw {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
const char* ToString(AdFormat format);

// The order of the last two events of a rewarded video. Real SDKs deliver them in either order.
enum class RewardOrder {
    RewardBeforeClose,   // rewarded, then closed
    CloseBeforeReward,   // closed, then rewarded (the reward arrives late)
    CloseWithoutReward,  // closed, never rewarded (the player skipped)
};

// One-word outcomes for a full-screen format:
//   Ready  - fills and shows; a rewarded video pays its reward before it closes.
//   None   - every request goes unfilled (and an ad already held is dropped).
//   Fail   - fills, but every show fails.
//   Earned - as Ready (named for rewarded videos).
//   Closed - fills and shows; a rewarded video closes without reward.
enum class AdOutcome { Ready, None, Fail, Earned, Closed };

struct AdBehaviour {
    bool fill = true;
    float loadDelaySeconds = 1.0f;
    bool showFails = false;
    bool clickOnShow = false;
    // Real seconds the ad stays on screen before it closes by itself; with `autoClose` false it
    // stays until `CloseShowingAd` (the desktop overlay's close button).
    float displaySeconds = 2.0f;
    bool autoClose = true;
    // Revenue of one impression in US dollars.
    double revenue = 0.002;
    RewardOrder rewardOrder = RewardOrder::RewardBeforeClose;
};

// Sets `b` to what `outcome` means, leaving delays, clicks and revenue alone.
void ApplyOutcome(AdBehaviour& b, AdOutcome outcome);

// "ready", "none", "fail", "earned", "closed" (case-sensitive) and back.
std::optional<AdOutcome> ParseAdOutcome(std::string_view text);
const char* ToString(AdOutcome outcome);

// "rewardBeforeClose", "closeBeforeReward", "closeWithoutReward" and back.
std::optional<RewardOrder> ParseRewardOrder(std::string_view text);
const char* ToString(RewardOrder order);

}  // namespace gw
