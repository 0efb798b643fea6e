#pragma once
// Starts the attribution service with the game's application token, in the production
// environment with verbose logging, and logs what the service reports back.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/services/Attribution.h"

class AttributionManager : public gw::Behaviour {
    GW_COMPONENT(AttributionManager, gw::Behaviour);

  public:
    // The application token is a setting; the scene builder fills it (Start takes the settings'
    // when it is left empty).
    std::string appToken;

    void Start() override;

    static void AttributionChangedCallback(const gw::AttributionData& attributionData);
    static void EventSuccessCallback(const gw::EventSuccessData& eventSuccessData);
    static void EventFailureCallback(const gw::EventFailureData& eventFailureData);
    static void SessionSuccessCallback(const gw::SessionSuccessData& sessionSuccessData);
    static void SessionFailureCallback(const gw::SessionFailureData& sessionFailureData);
    static void DeferredDeeplinkCallback(const std::optional<std::string>& deeplinkURL);

    // The lines each callback logs, in order (tests read them; the callbacks log them).
    static std::vector<std::string> AttributionLines(const gw::AttributionData& data);
    static std::vector<std::string> EventSuccessLines(const gw::EventSuccessData& data);
    static std::vector<std::string> EventFailureLines(const gw::EventFailureData& data);
    static std::vector<std::string> SessionSuccessLines(const gw::SessionSuccessData& data);
    static std::vector<std::string> SessionFailureLines(const gw::SessionFailureData& data);
    static std::vector<std::string> DeeplinkLines(const std::optional<std::string>& url);
};
