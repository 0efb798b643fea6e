/*
 * Runs the consent flow from configured answers: Update settles whether consent is required, the
 * form is then shown if it is, and AnswerForm stores the result. The status lives in memory and in
 * the preferences, from which the constructor restores it. The stored dismissal callback doubles
 * as the sign that a form is open, so at most one can be.
 */
#include "engine/services/offline/OfflineConsent.h"

#include "engine/core/Log.h"

namespace gw {

const char* ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    return "?";
}

namespace {
constexpr int kErrorInternal = 1;
constexpr int kErrorNetwork = 2;
constexpr int kErrorFormUnavailable = 5;
}  // namespace

OfflineConsent::OfflineConsent(ServiceScheduler& scheduler, NativePrefs& prefs,
                               ConsentBehaviour behaviour, std::function<bool()> online)
    : scheduler_(scheduler),
      prefs_(prefs),
      behaviour_(std::move(behaviour)),
      online_(std::move(online)) {
    const int stored = prefs_.GetInt(kStatusKey, 0);
    // A stored number outside the enum's range is ignored and the status stays Unknown.
    if (stored >= 0 && stored <= static_cast<int>(ConsentStatus::Obtained))
        status_ = static_cast<ConsentStatus>(stored);
}

ServiceTaskId OfflineConsent::Post(double delay, std::function<void()> fn) {
    std::weak_ptr<char> alive = alive_;
    return scheduler_.Post(delay, [alive, fn = std::move(fn)] {
        if (alive.lock()) fn();
    });
}

// Writes both copies, so that the status read after a restart matches the one in memory.
void OfflineConsent::SetStatus(ConsentStatus s) {
    status_ = s;
    prefs_.SetInt(kStatusKey, static_cast<int>(s));
}

// Removes the stored keys outright. A form that is open stays open and can still be answered.
void OfflineConsent::Reset() {
    status_ = ConsentStatus::Unknown;
    prefs_.DeleteKey(kStatusKey);
    prefs_.DeleteKey(kAddtlConsentKey);
    prefs_.DeleteKey(kGdprAppliesKey);
}

void OfflineConsent::Update(const ConsentRequestParameters& params,
                            std::function<void(std::optional<ConsentError>)> onDone) {
    // Kept for lastParameters; the outcome below does not depend on them.
    lastParams_ = params;
    Post(behaviour_.updateDelaySeconds, [this, onDone = std::move(onDone)] {
        std::optional<ConsentError> error;
        if (online_ && !online_())
            error = ConsentError{kErrorNetwork, "Error making request: the device is offline."};
        else if (behaviour_.updateFails)
            error =
                ConsentError{kErrorInternal, "Internal error: consent information unavailable."};
        // A failed update leaves both the status and the stored keys as they were.
        if (!error) {
            // An answer already given stays valid; otherwise the region decides.
            if (status_ != ConsentStatus::Obtained)
                SetStatus(behaviour_.required ? ConsentStatus::Required
                                              : ConsentStatus::NotRequired);
            // Written on each successful update, even when an earlier answer keeps the status at
            // Obtained.
            prefs_.SetInt(kGdprAppliesKey, behaviour_.required ? 1 : 0);
        }
        if (onDone) onDone(error);
    });
}

void OfflineConsent::LoadAndShowConsentFormIfRequired(
    std::function<void(std::optional<ConsentError>)> onDismissed) {
    // The order of the checks matters: an open form is reported first, then a status that needs no
    // form, then a form that fails. These three answer through the scheduler, never inside this
    // call.
    if (formDone_) {
        Post(0, [onDismissed = std::move(onDismissed)] {
            if (onDismissed)
                onDismissed(ConsentError{kErrorInternal, "A consent form is already showing."});
        });
        return;
    }
    // Unknown passes here as well: before a successful update the callback gets no error and no
    // form appears.
    if (status_ != ConsentStatus::Required) {
        Post(0, [onDismissed = std::move(onDismissed)] {
            if (onDismissed) onDismissed(std::nullopt);
        });
        return;
    }
    if (behaviour_.formFails) {
        Post(0, [onDismissed = std::move(onDismissed)] {
            if (onDismissed)
                onDismissed(ConsentError{kErrorFormUnavailable, "No consent form available."});
        });
        return;
    }
    ++formsShown_;
    // An empty callback is replaced by one that does nothing, since an empty formDone_ would mean
    // that no form is showing.
    formDone_ = onDismissed ? std::move(onDismissed) : [](std::optional<ConsentError>) {};
    Log::Info("Consent: form shown");
    if (behaviour_.autoAnswer)
        formTask_ = Post(behaviour_.formSeconds, [this] {
            // This task is already running, so AnswerForm must not find an id to cancel.
            formTask_ = 0;
            AnswerForm(behaviour_.accept);
        });
}

bool OfflineConsent::AnswerForm(bool accept) {
    if (!formDone_) return false;
    if (formTask_) scheduler_.Cancel(formTask_);
    formTask_ = 0;
    // Rejecting also counts as Obtained; only the additional-consent string tells the two answers
    // apart.
    SetStatus(ConsentStatus::Obtained);
    prefs_.SetString(kAddtlConsentKey,
                     accept ? behaviour_.acceptedString : behaviour_.rejectedString);
    Log::Info("Consent: form answered ({})", accept ? "accepted" : "rejected");
    // The callback is taken out and the member cleared before the call, so the callback sees the
    // form as closed and may ask for another.
    auto done = std::move(formDone_);
    formDone_ = nullptr;
    done(std::nullopt);
    return true;
}

bool OfflineConsent::CanRequestAds() const {
    return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
}

}  // namespace gw
