/*
 * Maps ad formats, outcomes and reward orders to words, reads the last two back, and folds a
 * one-word outcome into the flags of an `AdBehaviour`. Each parser and its `ToString` partner
 * spell the words separately, so a changed word must change in both. The parsers compare the whole
 * text and answer nullopt when nothing matches.
 */
#include "engine/services/AdBehaviour.h"

namespace gw {

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "appOpen";
    }
    return "?";
}

// Fields that a case does not assign keep what `b` already held, so the result depends on earlier
// calls. Closed followed by Fail, for example, leaves `CloseWithoutReward` in place until Ready or
// Earned sets the order back.
void ApplyOutcome(AdBehaviour& b, AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Ready:
        case AdOutcome::Earned:
            b.fill = true;
            b.showFails = false;
            b.rewardOrder = RewardOrder::RewardBeforeClose;
            return;
        case AdOutcome::None:
            // A `showFails` left true by an earlier Fail stays true here.
            b.fill = false;
            return;
        case AdOutcome::Fail:
            b.fill = true;
            b.showFails = true;
            return;
        case AdOutcome::Closed:
            b.fill = true;
            b.showFails = false;
            b.rewardOrder = RewardOrder::CloseWithoutReward;
            return;
    }
}

std::optional<AdOutcome> ParseAdOutcome(std::string_view text) {
    if (text == "ready") return AdOutcome::Ready;
    if (text == "none") return AdOutcome::None;
    if (text == "fail") return AdOutcome::Fail;
    if (text == "earned") return AdOutcome::Earned;
    if (text == "closed") return AdOutcome::Closed;
    return std::nullopt;
}

const char* ToString(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Ready:
            return "ready";
        case AdOutcome::None:
            return "none";
        case AdOutcome::Fail:
            return "fail";
        case AdOutcome::Earned:
            return "earned";
        case AdOutcome::Closed:
            return "closed";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

std::optional<RewardOrder> ParseRewardOrder(std::string_view text) {
    if (text == "rewardBeforeClose") return RewardOrder::RewardBeforeClose;
    if (text == "closeBeforeReward") return RewardOrder::CloseBeforeReward;
    if (text == "closeWithoutReward") return RewardOrder::CloseWithoutReward;
    return std::nullopt;
}

const char* ToString(RewardOrder order) {
    switch (order) {
        case RewardOrder::RewardBeforeClose:
            return "rewardBeforeClose";
        case RewardOrder::CloseBeforeReward:
            return "closeBeforeReward";
        case RewardOrder::CloseWithoutReward:
            return "closeWithoutReward";
    }
    return "?";
}

}  // namespace gw
