#pragma once
// The services' options: the game's keys (mediation keys, the app-open ad unit, the attribution
// token, the store page), the remote-configuration source and the knobs of the offline services.
// The engine knows no game's keys: those are empty here, and the game reads its own from a file
// of the same form in its assets (the defaults a file is read over). A file (`settings.json` in
// the data directory, or `--settings FILE`) need hold only what it changes:
//
//   {"ads": {"rewarded": {"outcome": "closed"}}, "remoteConfig": {"outcome": "throttled"}}
//
// A file that is not valid JSON, or a key of the wrong type or range, is reported with the
// file's name and the key, and the defaults stand for what could not be read. Unknown keys are
// reported as probable typos. docs/services.md lists every key.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Platform.h"
#include "engine/services/AdBehaviour.h"
#include "engine/services/offline/OfflineAnalytics.h"
#include "engine/services/offline/OfflineAttribution.h"
#include "engine/services/offline/OfflineConsent.h"
#include "engine/services/offline/OfflineRemoteConfig.h"
#include "engine/services/offline/OfflineSocial.h"

namespace gw {

struct Settings {
    struct Mediation {
        std::string appKeyAndroid;
        std::string appKeyIOS;
    } mediation;

    struct AppOpen {
        std::string adUnitId;
        std::string currency = "USD";
    } appOpen;

    struct AttributionSettings {
        std::string appToken;
        AttributionBehaviour behaviour;
    } attribution;

    // The game's page in the store: https://<host>/store/apps/details?id=<appId>.
    struct Store {
        std::string host;
        std::string appId;
    } store;

    struct RemoteConfigSettings {
        // Relative paths are taken from the settings file's folder, or the data directory.
        std::string source = "remote_config.json";
        FetchOutcome outcome = FetchOutcome::Success;
        float fetchDelaySeconds = 0.5f;
        int throttleSeconds = 3600;
    } remoteConfig;

    struct Ads {
        AdBehaviour banner{.fill = true, .loadDelaySeconds = 0.5f, .revenue = 0.0004};
        AdBehaviour interstitial{.fill = true, .loadDelaySeconds = 1.0f, .revenue = 0.004};
        AdBehaviour rewarded{.fill = true, .loadDelaySeconds = 1.5f, .revenue = 0.012};
        AdBehaviour appOpen{.fill = true, .loadDelaySeconds = 1.0f, .revenue = 0.003};
    } ads;

    // How often the game asks for interstitials on its own.
    struct PacingSettings {
        // The in-play countdown ("ADS IN 3, 2, 1, 0") that ends in an interstitial request,
        // repeating at the interstitial interval. Off: interstitials are asked for only when
        // leaving a game and when a reward popup is closed.
        bool announcer = false;
    } pacing;

    ConsentBehaviour consent;
    AnalyticsBehaviour analytics;
    SocialBehaviour social;

    struct PlatformSettings {
        // Unset: the machine decides.
        std::optional<RuntimePlatform> runtime;
        std::optional<NetworkReachability> reachability;
        std::optional<SystemLanguage> systemLanguage;
    } platform;

    // Session recordings of the desktop game (docs/replays.md): every session is recorded;
    // with `everySession` the recording goes to the data directory's `replays/` as it plays,
    // the newest `keep` kept there, else it stays in memory for a bug report (F12).
    struct ReplaySettings {
        bool everySession = true;
        int keep = 5;
    } replays;

    struct LocalizationSettings {
        // Empty: the game's assets folder.
        std::string directory;
    } localization;

    // The folder of the file these settings came from (empty for defaults).
    std::filesystem::path baseDir;

    // `settings.json` in `dataDir`.
    static std::filesystem::path DefaultPath(const std::filesystem::path& dataDir);
    // Reads `file` over `defaults` (what a key the file does not hold keeps). A missing file
    // gives the defaults, reported as an error when `mustExist` (a file named on the command
    // line) and silently otherwise.
    static Settings Load(const std::filesystem::path& file, bool mustExist,
                         const Settings& defaults);
    static Settings Load(const std::filesystem::path& file, bool mustExist) {
        return Load(file, mustExist, Settings{});
    }
    // Reads a document over `defaults`; `source` names it in messages. Returns how many
    // problems were reported through `problems` when given. The result's baseDir is empty.
    static Settings FromJson(const nlohmann::json& doc, std::string_view source,
                             int* problems = nullptr, const Settings* defaults = nullptr);
    static Settings FromText(std::string_view text, std::string_view source,
                             int* problems = nullptr, const Settings* defaults = nullptr);

    // Every key with its current value (a template for a settings file).
    nlohmann::ordered_json ToJson() const;

    // The remote-configuration source as a path, resolved against `baseDir` or `dataDir`.
    std::filesystem::path RemoteConfigPath(const std::filesystem::path& dataDir) const;
    std::filesystem::path LocalizationDirectory() const;
};

}  // namespace gw
