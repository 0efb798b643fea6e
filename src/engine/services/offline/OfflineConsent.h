#pragma once
// Consent without a network: the answer to "is consent required here?" and the player's answer
// to the form come from the behaviour (settings or a test). The status and the additional-consent
// string are kept in the platform preferences, so they survive a restart as with the real SDK.
//
// The desktop backend may draw the form while `formShowing()` and answer it with `AnswerForm`;
// with `autoAnswer` the form answers itself after `formSeconds`.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/Consent.h"
#include "engine/services/NativePrefs.h"
#include "engine/services/ServiceScheduler.h"

namespace gw {

struct ConsentBehaviour {
    bool required = true;  // the player is where consent must be asked
    bool updateFails = false;
    bool formFails = false;
    bool accept = true;  // what the player answers
    bool autoAnswer = true;
    float updateDelaySeconds = 0.3f;
    float formSeconds = 1.0f;
    // Written under "IABTCF_AddtlConsent" after the answer.
    std::string acceptedString = "1~2878.3234.1301.2253";
    std::string rejectedString = "1~";
};

class OfflineConsent final : public Consent {
  public:
    static constexpr std::string_view kAddtlConsentKey = "IABTCF_AddtlConsent";
    static constexpr std::string_view kGdprAppliesKey = "IABTCF_gdprApplies";
    static constexpr std::string_view kStatusKey = "ConsentStatus";

    OfflineConsent(ServiceScheduler& scheduler, NativePrefs& prefs, ConsentBehaviour behaviour,
                   std::function<bool()> online = {});

    void Reset() override;
    void Update(const ConsentRequestParameters& params,
                std::function<void(std::optional<ConsentError>)> onDone) override;
    void LoadAndShowConsentFormIfRequired(
        std::function<void(std::optional<ConsentError>)> onDismissed) override;
    bool CanRequestAds() const override;
    ConsentStatus status() const override { return status_; }

    bool formShowing() const { return static_cast<bool>(formDone_); }
    // The player's answer to the form on screen; false when no form is showing.
    bool AnswerForm(bool accept);

    ConsentBehaviour& behaviour() { return behaviour_; }
    std::optional<ConsentRequestParameters> lastParameters() const { return lastParams_; }
    int formsShown() const { return formsShown_; }

  private:
    void SetStatus(ConsentStatus s);
    ServiceTaskId Post(double delay, std::function<void()> fn);

    ServiceScheduler& scheduler_;
    NativePrefs& prefs_;
    ConsentBehaviour behaviour_;
    std::function<bool()> online_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    std::function<void(std::optional<ConsentError>)> formDone_;
    ServiceTaskId formTask_ = 0;
    std::optional<ConsentRequestParameters> lastParams_;
    int formsShown_ = 0;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace gw
