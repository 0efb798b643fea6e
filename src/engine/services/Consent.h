#pragma once
// The consent SDK: finds out whether the player must be asked for advertising consent, shows the
// consent form when needed, and stores the answer (including the additional-consent string
// "IABTCF_AddtlConsent") in the platform preferences, where the ad manager reads it.
// Completions run on the main thread, later than the call.

#include <functional>
#include <optional>
#include <string>

namespace gw {

struct ConsentError {
    int code = 0;
    std::string message;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
const char* ToString(ConsentStatus status);

class Consent {
  public:
    virtual ~Consent() = default;

    // Forgets the stored consent information (as if the game were newly installed).
    virtual void Reset() = 0;
    // Asks whether consent is required where the player is. `onDone` gets an error or nothing.
    virtual void Update(const ConsentRequestParameters& params,
                        std::function<void(std::optional<ConsentError>)> onDone) = 0;
    // Shows the consent form if one is required and not yet answered; `onDismissed` runs when
    // it closes, or at once (on a later frame) when no form was needed.
    virtual void LoadAndShowConsentFormIfRequired(
        std::function<void(std::optional<ConsentError>)> onDismissed) = 0;
    // Whether ads may be requested: consent obtained or not required.
    virtual bool CanRequestAds() const = 0;
    virtual ConsentStatus status() const = 0;
};

}  // namespace gw
