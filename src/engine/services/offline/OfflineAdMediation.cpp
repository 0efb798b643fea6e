/*
 * Simulates ad mediation by moving three slots (banner, interstitial, rewarded) through states and
 * raising the matching events. A load takes a slot from Idle to Loading, and the posted answer
 * leaves it Ready or back at Idle. Showing a full-screen ad sets Showing and `showing_` at once,
 * then BeginShow raises the opening events and pays the impression, and EndShow returns the slot
 * to Idle. The banner never enters Showing: `bannerVisible_` and its `paid` flag decide when it
 * pays. Init has to come before loads can fill, and outcome changes act on the same slots through
 * SetBehaviour and Refill.
 */
#include "engine/services/offline/OfflineAdMediation.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace gw {

namespace {

// Error codes in the style mediation SDKs use, so logs read like the real thing.
constexpr int kErrorNotInitialised = 508;
// Used both for a load that ends without an ad and for a show call made while the slot holds none.
constexpr int kErrorNoFill = 509;
constexpr int kErrorNoInternet = 520;
constexpr int kErrorShowFailed = 1036;
constexpr int kErrorAlreadyShowing = 1037;

// Gives the ad unit name, which also forms the instance name: Banner becomes "banner" and then
// "house_banner". The return after the switch is reached only by a value outside the enum.
const char* UnitName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded_video";
        case AdFormat::AppOpen:
            return "app_open";
    }
    return "?";
}

const char* PlacementName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "DefaultBanner";
        case AdFormat::Interstitial:
            return "DefaultInterstitial";
        case AdFormat::Rewarded:
            return "DefaultRewardedVideo";
        case AdFormat::AppOpen:
            return "DefaultAppOpen";
    }
    return "?";
}

}  // namespace

// Each slot gets its own copy of the behaviour, so SetBehaviour can later change one format
// without touching the others.
OfflineAdMediation::OfflineAdMediation(ServiceScheduler& scheduler, MediationBehaviour behaviour,
                                       std::function<bool()> online)
    : scheduler_(scheduler), online_(std::move(online)) {
    banner_.behaviour = behaviour.banner;
    interstitial_.behaviour = behaviour.interstitial;
    rewarded_.behaviour = behaviour.rewarded;
}

OfflineAdMediation::~OfflineAdMediation() = default;

// Wraps `fn` so that it runs only while this object lives. The task holds a weak pointer to
// `alive_`, which dies with the object, so a task left in the scheduler after destruction does
// nothing. Callbacks here capture `this`, so posting them straight to the scheduler would lose
// that protection.
ServiceTaskId OfflineAdMediation::Post(double delay, std::function<void()> fn) {
    std::weak_ptr<char> alive = alive_;
    return scheduler_.Post(delay, [alive, fn = std::move(fn)] {
        if (alive.lock()) fn();
    });
}

// Reuses the const lookup. The cast is valid because this overload is only reached on a non-const
// object, whose slots are not const either.
OfflineAdMediation::Slot& OfflineAdMediation::slot(AdFormat format) {
    return const_cast<Slot&>(std::as_const(*this).slot(format));
}

// AppOpen has no slot and falls through to the rewarded one. Public methods taking a format
// therefore have to handle AppOpen first where that matters, as SetBehaviour, `shows` and
// `loadRequests` do, or they would act on the rewarded video's state.
const OfflineAdMediation::Slot& OfflineAdMediation::slot(AdFormat format) const {
    switch (format) {
        case AdFormat::Banner:
            return banner_;
        case AdFormat::Interstitial:
            return interstitial_;
        case AdFormat::Rewarded:
        case AdFormat::AppOpen:
            break;
    }
    return rewarded_;
}

AdInfo OfflineAdMediation::InfoFor(AdFormat format) const {
    return AdInfo{UnitName(format), "house", fmt::format("house_{}", UnitName(format))};
}

// Callers record an event just before they emit it, so a handler that reads the history already
// finds its own event there. The entry is logged first because the next step moves it away.
void OfflineAdMediation::Record(std::string entry) {
    Log::Debug("Mediation: {}", entry);
    history_.push_back(std::move(entry));
}

void OfflineAdMediation::ValidateIntegration() {
    Log::Info("Mediation: integration of {} {} is valid (offline house ads)", platformName(),
              sdkVersion());
}

// Only the first call with a non-empty key takes effect; an empty key leaves the object
// uninitialised, so a later call can still succeed. `initialised_` is set here, before the
// completion event, so a load requested right after this call is accepted without waiting for the
// event.
void OfflineAdMediation::Init(std::string_view appKey) {
    if (initialised_) {
        Log::Warning("Mediation: Init called again; ignored");
        return;
    }
    if (appKey.empty()) {
        Log::Error("Mediation: Init with an empty application key; ads stay off");
        return;
    }
    appKey_ = std::string(appKey);
    initialised_ = true;
    Post(0, [this] {
        Record("init.completed");
        sdkInitializationCompleted.Emit();
    });
}

// Banner.

void OfflineAdMediation::LoadBanner(BannerSize /*size*/, BannerPosition position) {
    // Counted, and the position stored, before any early return: a repeated call during a load
    // still moves the banner and raises the count, but starts no second load.
    ++banner_.loads;
    bannerPosition_ = position;
    if (banner_.state == State::Loading) return;
    if (!initialised_) {
        Post(0, [this] {
            Record("banner.loadFailed");
            bannerLoadFailed.Emit(AdError{kErrorNotInitialised, "Init() has not been called"});
        });
        return;
    }
    // A Ready banner may be loaded again; it goes back to Loading and its old ad no longer counts
    // as held.
    banner_.state = State::Loading;
    banner_.pending = Post(banner_.behaviour.loadDelaySeconds, [this] {
        // The task is running, so its id is cleared; otherwise DestroyBanner would try to cancel a
        // finished task.
        banner_.pending = 0;
        // Network and fill are read when the delay ends, not when the load was requested, so a
        // change made in between decides the result.
        if (!Online() || !banner_.behaviour.fill) {
            banner_.state = State::Idle;
            Record("banner.loadFailed");
            bannerLoadFailed.Emit(Online() ? AdError{kErrorNoFill, "No fill"}
                                           : AdError{kErrorNoInternet, "No internet connection"});
            return;
        }
        banner_.state = State::Ready;
        // Each successful load may pay one impression, so the flag starts afresh here.
        banner_.paid = false;
        Record("banner.loaded");
        bannerLoaded.Emit(InfoFor(AdFormat::Banner));
        // A banner already asked to be visible pays as soon as it loads. This check follows the
        // event so that a handler that hides or destroys the banner prevents the payment. If the
        // handler calls DisplayBanner instead, the payment here sets `paid` and the task it posted
        // then returns early.
        if (bannerVisible_) PayImpression(AdFormat::Banner);
    });
}

// Can be called before a banner is ready: the flag is remembered and the load's answer pays.
// Showing an already paid banner again after HideBanner pays nothing more.
void OfflineAdMediation::DisplayBanner() {
    bannerVisible_ = true;
    if (banner_.state != State::Ready || banner_.paid) return;
    Post(0, [this] {
        // Checked again because the banner may have been hidden, destroyed, reloaded or paid
        // between the call and this task. Two DisplayBanner calls in a row post two tasks, and the
        // second stops here.
        if (!bannerVisible_ || banner_.state != State::Ready || banner_.paid) return;
        PayImpression(AdFormat::Banner);
        if (banner_.behaviour.clickOnShow) Click(AdFormat::Banner);
    });
}

void OfflineAdMediation::HideBanner() {
    bannerVisible_ = false;
}

// Cancels a load in progress, so that load raises neither a loaded nor a failed event. The load
// count and the last position are kept.
void OfflineAdMediation::DestroyBanner() {
    if (banner_.pending) scheduler_.Cancel(banner_.pending);
    banner_.pending = 0;
    banner_.state = State::Idle;
    bannerVisible_ = false;
}

// Full-screen formats.

void OfflineAdMediation::LoadInterstitial() {
    RequestFullScreen(AdFormat::Interstitial);
}
void OfflineAdMediation::LoadRewardedVideo() {
    RequestFullScreen(AdFormat::Rewarded);
}

bool OfflineAdMediation::IsInterstitialReady() const {
    return interstitial_.state == State::Ready;
}
bool OfflineAdMediation::IsRewardedVideoAvailable() const {
    return rewarded_.state == State::Ready;
}

void OfflineAdMediation::ShowInterstitial() {
    ShowFullScreen(AdFormat::Interstitial);
}
void OfflineAdMediation::ShowRewardedVideo() {
    ShowFullScreen(AdFormat::Rewarded);
}

void OfflineAdMediation::RequestFullScreen(AdFormat format) {
    Slot& s = slot(format);
    // Requests are counted even when they are ignored or come before Init; Refill uses a count
    // above zero as the sign that the game wants this format.
    ++s.loads;
    // A request while one is loading or an ad is held changes nothing, as with real SDKs.
    if (s.state != State::Idle) return;
    if (!initialised_) {
        Post(0, [this, format] {
            if (format == AdFormat::Interstitial) {
                Record("interstitial.loadFailed");
                interstitialLoadFailed.Emit(
                    AdError{kErrorNotInitialised, "Init() has not been called"});
            } else {
                Record("rewarded.unavailable");
                rewardedUnavailable.Emit();
            }
        });
        return;
    }
    s.state = State::Loading;
    s.pending = Post(s.behaviour.loadDelaySeconds, [this, format] { FinishLoad(format); });
}

// Ends a load for either full-screen format. The slot's state is settled before the event is
// raised, so a handler can show the ad at once after success, or request another after a failure,
// without being turned away as still loading.
void OfflineAdMediation::FinishLoad(AdFormat format) {
    Slot& s = slot(format);
    s.pending = 0;
    const bool filled = Online() && s.behaviour.fill;
    s.state = filled ? State::Ready : State::Idle;
    if (format == AdFormat::Interstitial) {
        if (filled) {
            Record("interstitial.ready");
            interstitialReady.Emit(InfoFor(format));
        } else {
            Record("interstitial.loadFailed");
            interstitialLoadFailed.Emit(Online()
                                            ? AdError{kErrorNoFill, "No fill"}
                                            : AdError{kErrorNoInternet, "No internet connection"});
        }
    } else if (filled) {
        Record("rewarded.available");
        rewardedAvailable.Emit(InfoFor(format));
    } else {
        Record("rewarded.unavailable");
        rewardedUnavailable.Emit();
    }
}

// Decides the result of a show call at once, but reports it from a posted task. The checks run in
// order: an ad of either format on screen, then no ad ready, then a behaviour that makes the show
// fail.
void OfflineAdMediation::ShowFullScreen(AdFormat format) {
    Slot& s = slot(format);
    auto fail = [this, format](AdError error) {
        Post(0, [this, format, error] {
            if (format == AdFormat::Interstitial) {
                Record("interstitial.showFailed");
                interstitialShowFailed.Emit(error, InfoFor(format));
            } else {
                Record("rewarded.showFailed");
                rewardedShowFailed.Emit(error, InfoFor(format));
            }
        });
    };
    if (showing_) {
        fail(AdError{kErrorAlreadyShowing, "An ad is already showing"});
        return;
    }
    if (s.state != State::Ready) {
        fail(AdError{kErrorNoFill, "No ads to show"});
        return;
    }
    if (s.behaviour.showFails) {
        // The ad is spent by the failed attempt; the caller has to request another.
        s.state = State::Idle;
        fail(AdError{kErrorShowFailed, "Show failed: the ad could not be presented"});
        return;
    }
    // Claimed before BeginShow runs, so a second call in the same frame is refused. For example,
    // ShowInterstitial followed directly by ShowRewardedVideo gives the video error 1037, and its
    // ready ad stays held.
    s.state = State::Showing;
    showing_ = format;
    clickedThisShow_ = false;
    Post(0, [this, format] { BeginShow(format); });
}

// Raises the opening events, then pays, then makes the automatic click if the behaviour asks for
// it. An interstitial reports both opened and showSucceeded, a rewarded video only opened.
void OfflineAdMediation::BeginShow(AdFormat format) {
    Slot& s = slot(format);
    ++s.shows;
    if (format == AdFormat::Interstitial) {
        Record("interstitial.opened");
        interstitialOpened.Emit(InfoFor(format));
        Record("interstitial.showSucceeded");
        interstitialShowSucceeded.Emit(InfoFor(format));
    } else {
        Record("rewarded.opened");
        rewardedOpened.Emit(InfoFor(format));
    }
    PayImpression(format);
    if (s.behaviour.clickOnShow) Click(format);
    if (s.behaviour.autoClose)
        autoClose_ = Post(s.behaviour.displaySeconds, [this, format] {
            // Cleared first so that EndShow does not try to cancel the task it is being called
            // from.
            autoClose_ = 0;
            if (showing_ == format) EndShow(format);
        });
}

// Builds and raises the impression data. Revenue below zero means none is reported: with -1,
// `d.revenue` stays unset and `allData` ends in "revenue=null}", while 0 is still reported as a
// value. Doubled braces in the format string print as single ones.
void OfflineAdMediation::PayImpression(AdFormat format) {
    Slot& s = slot(format);
    if (format == AdFormat::Banner) s.paid = true;
    ImpressionData d;
    d.adUnit = UnitName(format);
    d.adNetwork = "house";
    d.placement = PlacementName(format);
    d.instanceName = fmt::format("house_{}", UnitName(format));
    if (s.behaviour.revenue >= 0) d.revenue = s.behaviour.revenue;
    d.allData =
        fmt::format("{{adUnit={}, adNetwork={}, placement={}, instanceName={}, revenue={}}}",
                    d.adUnit, d.adNetwork, d.placement, d.instanceName,
                    d.revenue ? fmt::format("{}", *d.revenue) : std::string("null"));
    Record(fmt::format("impression.{}", ToString(format)));
    impressionDataReady.Emit(d);
}

// A full-screen click also marks the current show as clicked, so an automatic click on show uses
// up the one click that ClickShowingAd could raise. A banner click raises its screen presented and
// dismissed events straight after.
void OfflineAdMediation::Click(AdFormat format) {
    const AdInfo info = InfoFor(format);
    switch (format) {
        case AdFormat::Banner:
            Record("banner.clicked");
            bannerClicked.Emit(info);
            Record("banner.screenPresented");
            bannerScreenPresented.Emit(info);
            Record("banner.screenDismissed");
            bannerScreenDismissed.Emit(info);
            return;
        case AdFormat::Interstitial:
            clickedThisShow_ = true;
            Record("interstitial.clicked");
            interstitialClicked.Emit(info);
            return;
        case AdFormat::Rewarded:
            clickedThisShow_ = true;
            Record("rewarded.clicked");
            rewardedClicked.Emit(AdReward{PlacementName(format), "Reward", 1}, info);
            return;
        case AdFormat::AppOpen:
            return;
    }
}

void OfflineAdMediation::EndShow(AdFormat format) {
    Slot& s = slot(format);
    // Everything is reset before the first event, so a closed handler can request the next ad or
    // show another one already held.
    s.state = State::Idle;
    showing_.reset();
    // Needed when the ad is closed by hand before its display time ends. A timer left running
    // could close a later ad of the same format, since it compares only the format.
    if (autoClose_) scheduler_.Cancel(autoClose_);
    autoClose_ = 0;
    const AdInfo info = InfoFor(format);
    if (format == AdFormat::Interstitial) {
        Record("interstitial.closed");
        interstitialClosed.Emit(info);
        return;
    }
    const AdReward reward{PlacementName(format), "Reward", 1};
    // The order is read from the slot now, so a behaviour set while the video is on screen still
    // decides how it ends.
    switch (s.behaviour.rewardOrder) {
        case RewardOrder::RewardBeforeClose:
            Record("rewarded.rewarded");
            rewardedRewarded.Emit(reward, info);
            Record("rewarded.closed");
            rewardedClosed.Emit(info);
            return;
        case RewardOrder::CloseBeforeReward:
            Record("rewarded.closed");
            rewardedClosed.Emit(info);
            // The server-side reward confirmation lands a frame after the close.
            Post(0, [this, reward, info] {
                Record("rewarded.rewarded");
                rewardedRewarded.Emit(reward, info);
            });
            return;
        case RewardOrder::CloseWithoutReward:
            Record("rewarded.closed");
            rewardedClosed.Emit(info);
            return;
    }
}

// The closing events are raised inside this call, not from a posted task, so handlers have run by
// the time it returns. Only a reward set to follow the close comes later.
bool OfflineAdMediation::CloseShowingAd() {
    if (!showing_) return false;
    EndShow(*showing_);
    return true;
}

// Returns whether an ad is on screen, not whether a click was raised: a second tap on the same
// show returns true but emits nothing.
bool OfflineAdMediation::ClickShowingAd() {
    if (!showing_ || clickedThisShow_) return showing_.has_value();
    Click(*showing_);
    return true;
}

// Replaces the whole behaviour of one slot. When it no longer fills, only a Ready ad is dropped: a
// load in progress runs on and fails when its delay ends, and an ad on screen stays. A dropped
// video is announced as unavailable, a dropped interstitial raises no event.
void OfflineAdMediation::SetBehaviour(AdFormat format, const AdBehaviour& behaviour) {
    if (format == AdFormat::AppOpen) {
        Log::Warning("Mediation: app-open ads belong to the app-open SDK; behaviour ignored");
        return;
    }
    Slot& s = slot(format);
    s.behaviour = behaviour;
    if (behaviour.fill) {
        Refill(format);
        return;
    }
    if (s.state != State::Ready) return;
    s.state = State::Idle;
    if (format == AdFormat::Rewarded) {
        Post(0, [this] {
            Record("rewarded.unavailable");
            rewardedUnavailable.Emit();
        });
    }
}

void OfflineAdMediation::Refill(AdFormat format) {
    // Once the game has asked for an interstitial or a video, the SDK keeps one for it and
    // loads again by itself when ads fill again, as mediation SDKs do after a no-fill. Without
    // this the game would have to ask once more, and the player's next press, which only asks,
    // would be lost although the ads are back.
    if (format == AdFormat::Banner || !initialised_) return;
    Slot& s = slot(format);
    if (s.loads == 0) return;
    // With no delay but no network this is false, so the load goes through FinishLoad and reports
    // the failure there.
    const bool atOnce = s.behaviour.loadDelaySeconds <= 0 && Online();
    if (s.state == State::Loading && atOnce) {
        // A load still waiting out the old delay: the new behaviour answers now.
        scheduler_.Cancel(s.pending);
        s.pending = 0;
        s.state = State::Idle;
    }
    // A load still running under a delayed behaviour keeps its old timer; an ad held or on screen
    // needs no refill.
    if (s.state != State::Idle) return;
    if (!atOnce) {
        s.state = State::Loading;
        s.pending = Post(s.behaviour.loadDelaySeconds, [this, format] { FinishLoad(format); });
        return;
    }
    // Filled on the spot: the ad can be shown from now on; its event follows on the next frame.
    s.state = State::Ready;
    Post(0, [this, format] {
        // The ad may have been shown or dropped since, and then announcing it would be wrong.
        if (slot(format).state != State::Ready) return;
        if (format == AdFormat::Interstitial) {
            Record("interstitial.ready");
            interstitialReady.Emit(InfoFor(format));
        } else {
            Record("rewarded.available");
            rewardedAvailable.Emit(InfoFor(format));
        }
    });
}

// Applies the outcome to a copy of the current behaviour, so settings that ApplyOutcome leaves
// alone are kept. AppOpen is passed on only to get SetBehaviour's warning.
void OfflineAdMediation::SetOutcome(AdFormat format, AdOutcome outcome) {
    if (format == AdFormat::AppOpen) return SetBehaviour(format, {});
    AdBehaviour b = behaviour(format);
    ApplyOutcome(b, outcome);
    SetBehaviour(format, b);
}

const AdBehaviour& OfflineAdMediation::behaviour(AdFormat format) const {
    return slot(format).behaviour;
}

// Gives 0 for the banner, which never counts shows, and for AppOpen, which would otherwise read
// the rewarded slot.
int OfflineAdMediation::shows(AdFormat format) const {
    return format == AdFormat::Interstitial || format == AdFormat::Rewarded ? slot(format).shows
                                                                            : 0;
}

int OfflineAdMediation::loadRequests(AdFormat format) const {
    return format == AdFormat::AppOpen ? 0 : slot(format).loads;
}

}  // namespace gw
