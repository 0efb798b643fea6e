/*
 * Simulates app-open ads on the scheduler, so loads, shows and app-state changes answer from
 * queued tasks and not inside the call that asked. A load that succeeds hands the caller an ad,
 * which then shows, clicks and closes against state it shares with the service: the behaviour, the
 * history and the one ad on screen. Each step is recorded in the history before its event is
 * emitted, so a handler that reads the history already finds the entry.
 */
#include "engine/services/offline/OfflineAppOpenAds.h"

#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace gw {

const char* ToString(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

std::string AppOpenAdError::ToString() const {
    return fmt::format("Code: {}. Message: {}", code, message);
}

namespace {
constexpr int kErrorInvalidRequest = 1;
constexpr int kErrorNetwork = 2;
constexpr int kErrorNoFill = 3;
// Reported both for an ad that was already used and for a fresh ad refused because another one is
// showing; only the message differs.
constexpr int kErrorAlreadyUsed = 19;
constexpr int kErrorPresentation = 20;
}  // namespace

struct OfflineAppOpenAds::Shared {
    // A raw pointer: the scheduler must outlive the ads that post and cancel through it.
    ServiceScheduler* scheduler = nullptr;
    AdBehaviour behaviour;
    std::string currency;
    std::vector<std::string> history;
    // Not owned. Show sets it, and Close and Release clear it, so that a destroyed ad is not left
    // here and the next one can open.
    Ad* showing = nullptr;
    // Grows when the opened event is raised, so refused and failed shows do not count.
    int shows = 0;

    void Record(std::string entry) {
        Log::Debug("AppOpen: {}", entry);
        history.push_back(std::move(entry));
    }
};

class OfflineAppOpenAds::Ad final : public AppOpenAd {
  public:
    Ad(std::shared_ptr<Shared> shared, std::string unit, int serial)
        : shared_(std::move(shared)), unit_(std::move(unit)), serial_(serial) {}
    ~Ad() override { Release(); }

    bool CanShowAd() const override { return state_ == State::Loaded; }

    // A show that goes ahead takes the screen at once, before the opened event runs, so a second
    // ad shown in the same frame is already refused.
    void Show() override {
        if (state_ == State::Destroyed) return;
        if (state_ != State::Loaded || shared_->showing) {
            // An ad refused because another is showing stays Loaded and may be shown later; one
            // that is already Used never leaves this branch.
            const AppOpenAdError error{kErrorAlreadyUsed, state_ == State::Loaded
                                                              ? "Another ad is showing."
                                                              : "The ad has already been used."};
            Post(0, [this, error] {
                shared_->Record("failedToOpen");
                onAdFullScreenContentFailed.Emit(error);
            });
            return;
        }
        // Set before the failure check, so an ad that fails to open is spent too and CanShowAd
        // turns false.
        state_ = State::Used;
        if (shared_->behaviour.showFails) {
            Post(0, [this] {
                shared_->Record("failedToOpen");
                onAdFullScreenContentFailed.Emit(
                    AppOpenAdError{kErrorPresentation, "The ad could not be presented."});
            });
            return;
        }
        shared_->showing = this;
        Post(0, [this] {
            shared_->Record("opened");
            ++shared_->shows;
            onAdFullScreenContentOpened.Emit();
            shared_->Record("impression");
            onAdImpressionRecorded.Emit();
            // A negative revenue means no paid event at all, while zero still pays. The amount is
            // scaled by a million and rounded: 0.0125 is reported as 12500.
            if (shared_->behaviour.revenue >= 0) {
                shared_->Record("paid");
                onAdPaid.Emit(
                    AdValue{std::llround(shared_->behaviour.revenue * 1e6), shared_->currency});
            }
            // Refused by Click itself if a handler above has already closed the ad.
            if (shared_->behaviour.clickOnShow) Click();
            if (shared_->behaviour.autoClose)
                autoClose_ = Post(shared_->behaviour.displaySeconds, [this] {
                    // Cleared first because this task is the one now running; Close would
                    // otherwise try to cancel it.
                    autoClose_ = 0;
                    Close();
                });
        });
    }

    void Destroy() override { Release(); }

    // The doubled braces print as single ones. The third load request gives an ad whose id is
    // "offline-3".
    std::string ResponseInfo() const override {
        return fmt::format("{{ResponseId: offline-{}, AdUnit: {}, Network: house}}", serial_,
                           unit_);
    }

    // False unless this ad holds the screen, so closing twice raises only one event. A pending
    // automatic close is cancelled when the ad is closed by hand.
    bool Close() {
        if (shared_->showing != this) return false;
        shared_->showing = nullptr;
        if (autoClose_) shared_->scheduler->Cancel(autoClose_);
        autoClose_ = 0;
        shared_->Record("closed");
        onAdFullScreenContentClosed.Emit();
        return true;
    }

    // Counts one click per ad, and only while it is showing.
    bool Click() {
        if (shared_->showing != this || clicked_) return false;
        clicked_ = true;
        shared_->Record("clicked");
        onAdClicked.Emit();
        return true;
    }

  private:
    // Moves one way only: Loaded, then Used, then Destroyed; an unused ad may go straight to
    // Destroyed.
    enum class State { Loaded, Used, Destroyed };

    // The task holds only a weak reference to the ad's token, so it does nothing once Release has
    // dropped that token.
    ServiceTaskId Post(double delay, std::function<void()> fn) {
        std::weak_ptr<char> alive = alive_;
        return shared_->scheduler->Post(delay, [alive, fn = std::move(fn)] {
            if (alive.lock()) fn();
        });
    }

    // Shared by Destroy and the destructor; the second call returns early. It frees the screen
    // without recording or emitting a close, and silences the tasks still queued.
    void Release() {
        if (state_ == State::Destroyed) return;
        state_ = State::Destroyed;
        if (shared_->showing == this) shared_->showing = nullptr;
        if (autoClose_) shared_->scheduler->Cancel(autoClose_);
        autoClose_ = 0;
        alive_.reset();
    }

    std::shared_ptr<Shared> shared_;
    std::string unit_;
    int serial_;
    State state_ = State::Loaded;
    bool clicked_ = false;
    ServiceTaskId autoClose_ = 0;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

OfflineAppOpenAds::OfflineAppOpenAds(ServiceScheduler& scheduler, AdBehaviour behaviour,
                                     std::function<bool()> online, std::string currencyCode)
    : scheduler_(scheduler), online_(std::move(online)), shared_(std::make_shared<Shared>()) {
    // Kept in the shared state because ads have no reference to the service itself.
    shared_->scheduler = &scheduler;
    shared_->behaviour = behaviour;
    shared_->currency = std::move(currencyCode);
}

OfflineAppOpenAds::~OfflineAppOpenAds() = default;

// With the prefix "pub-" a valid id has 4 + 16 + 1 + 10 = 31 characters. Once the prefix is cut
// off, the slash sits at index 16 and every other index must hold a digit.
bool OfflineAppOpenAds::IsValidUnitId(std::string_view id) {
    if (!id.starts_with(kPublisherPrefix)) return false;
    id.remove_prefix(kPublisherPrefix.size());
    if (id.size() != 16 + 1 + 10 || id[16] != '/') return false;
    for (size_t i = 0; i < id.size(); ++i) {
        if (i == 16) continue;
        if (!std::isdigit(static_cast<unsigned char>(id[i]))) return false;
    }
    return true;
}

// The flag is set at once, before the completion callback runs on the scheduler.
void OfflineAppOpenAds::Initialize(std::function<void()> onComplete) {
    initialised_ = true;
    std::weak_ptr<Shared> alive = shared_;
    scheduler_.Post(0, [alive, onComplete = std::move(onComplete)] {
        auto s = alive.lock();
        if (!s) return;
        s->Record("initialised");
        if (onComplete) onComplete();
    });
}

void OfflineAppOpenAds::Load(std::string_view adUnitId, const AdRequest& /*request*/,
                             LoadCallback onResult) {
    ++loads_;
    // Failed loads use up a serial too, so the numbers of the ads handed out can have gaps.
    const int serial = loads_;
    std::string unit(adUnitId);
    std::weak_ptr<Shared> alive = shared_;
    auto answer = [alive, onResult = std::move(onResult), unit, serial,
                   online = online_]() mutable {
        // Connection and fill are read when the answer is due, so a change made during the delay
        // still counts. The checks run in order: a malformed id is reported as such even when
        // offline.
        auto s = alive.lock();
        if (!s || !onResult) return;
        std::optional<AppOpenAdError> error;
        if (!IsValidUnitId(unit))
            // The message reaches the log: it says what is wrong, not the id itself.
            error = AppOpenAdError{kErrorInvalidRequest,
                                   fmt::format("Invalid ad unit id ({} characters).", unit.size())};
        else if (online && !online())
            error = AppOpenAdError{kErrorNetwork, "Network error: the device is offline."};
        else if (!s->behaviour.fill)
            error = AppOpenAdError{kErrorNoFill, "No fill."};
        if (error) {
            s->Record("loadFailed");
            onResult(nullptr, error);
            return;
        }
        s->Record("loaded");
        // Ownership of the ad passes to the callback.
        onResult(std::make_unique<Ad>(s, unit, serial), std::nullopt);
    };
    // An invalid id is refused at once by the real SDK's request validation, still on a later
    // frame; a valid one takes the network's time.
    const double delay = IsValidUnitId(unit) ? shared_->behaviour.loadDelaySeconds : 0.0;
    scheduler_.Post(delay, std::move(answer));
}

void OfflineAppOpenAds::NotifyAppState(AppState state) {
    std::weak_ptr<Shared> alive = shared_;
    scheduler_.Post(0, [this, alive, state] {
        if (!alive.lock()) return;
        shared_->Record(fmt::format("appState.{}", ToString(state)));
        appStateChanged.Emit(state);
    });
}

// Ads already handed out read the same behaviour, so a change reaches their later shows; a load
// already queued keeps its delay.
void OfflineAppOpenAds::SetBehaviour(const AdBehaviour& behaviour) {
    shared_->behaviour = behaviour;
}
void OfflineAppOpenAds::SetOutcome(AdOutcome outcome) {
    ApplyOutcome(shared_->behaviour, outcome);
}
const AdBehaviour& OfflineAppOpenAds::behaviour() const {
    return shared_->behaviour;
}
int OfflineAppOpenAds::shows() const {
    return shared_->shows;
}
bool OfflineAppOpenAds::showing() const {
    return shared_->showing != nullptr;
}
const std::vector<std::string>& OfflineAppOpenAds::history() const {
    return shared_->history;
}
void OfflineAppOpenAds::ClearHistory() {
    shared_->history.clear();
}

bool OfflineAppOpenAds::CloseShowingAd() {
    return shared_->showing && shared_->showing->Close();
}

bool OfflineAppOpenAds::ClickShowingAd() {
    return shared_->showing && shared_->showing->Click();
}

}  // namespace gw
