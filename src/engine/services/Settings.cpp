/*
 * Turns a JSON document into a Settings value laid over a set of defaults, and writes such a value
 * back out as a document. Load reads the file and hands its text to FromText, which parses it and
 * hands the tree to FromJson, where one Reader walks the sections. The Reader stores a value only
 * when its key is present and acceptable, so a bad key costs that key alone and the rest of the
 * file still counts. It also gathers the known key paths as it reads, which is why the search for
 * unknown keys has to come last. An unreadable file, invalid JSON or a root that is not an object
 * yields the defaults as a whole.
 */
#include "engine/services/Settings.h"

#include <cmath>
#include <set>
#include <sstream>
#include <utility>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/platform/AssetsDir.h"

namespace gw {

namespace {

using nlohmann::json;

// The names carry their article because they end a sentence such as "should be an object but is a
// number". The three numeric kinds of the JSON library share one name, since the difference means
// nothing to whoever wrote the file.
const char* TypeName(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array";
        case json::value_t::string:
            return "a string";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "a number";
        default:
            return "something else";
    }
}

// Tries each enumerator from 0 up to UnavailableOther against its ToString name, so the names are
// kept in one place. This relies on the values being consecutive and UnavailableOther being the
// last; an enumerator added after it would not be recognised until the bound is moved. The
// comparison is exact, case included.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view s) {
    for (int i = 0; i <= static_cast<int>(DependencyStatus::UnavailableOther); ++i)
        if (s == ToString(static_cast<DependencyStatus>(i)))
            return static_cast<DependencyStatus>(i);
    return std::nullopt;
}

// Works like ParseDependencyStatus, with ReachableViaLocalAreaNetwork as the upper bound that has
// to stay the last enumerator.
std::optional<NetworkReachability> ParseReachability(std::string_view s) {
    for (int i = 0; i <= static_cast<int>(NetworkReachability::ReachableViaLocalAreaNetwork); ++i)
        if (s == ToString(static_cast<NetworkReachability>(i)))
            return static_cast<NetworkReachability>(i);
    return std::nullopt;
}

// Reads typed values out of the document, reporting every problem with the file and the dotted
// key, and remembering which keys it knows so that the rest can be reported as unknown.
class Reader {
  public:
    explicit Reader(std::string_view source) : source_(source) {}

    // Counts refused values and sections that are not objects. Unknown keys are only warned about
    // and do not enter this number.
    int problems() const { return problems_; }

    // The object under `key` of `parent`, or null (reported when present but not an object).
    const json* Section(const json* parent, const std::string& path) {
        // Registered before the lookup, so that a section of the wrong type is reported once, as a
        // problem, and not a second time as an unknown key.
        known_.insert(path);
        const json* v = Child(parent, path);
        // A null result can be passed straight on as the parent of further reads: they still
        // register their keys and leave their targets alone. That is why the callers do not check
        // for a missing section.
        if (!v) return nullptr;
        if (!v->is_object()) {
            Problem(path, fmt::format("should be an object but is {}", TypeName(*v)));
            return nullptr;
        }
        return v;
    }

    // The lambda both checks and stores, and Read reports a problem when it returns false. It must
    // therefore write `out` only on the path that returns true, because the report says that the
    // default is used. No conversion is made: 1 or "true" is refused here.
    void Bool(const json* obj, const std::string& path, bool& out) {
        Read(obj, path, "a boolean", [&](const json& v) {
            if (!v.is_boolean()) return false;
            out = v.get<bool>();
            return true;
        });
    }
    // With `nonEmpty`, an empty string is refused like a wrong type, and the earlier value stays.
    // Without it, "" is a real value that replaces the default.
    void String(const json* obj, const std::string& path, std::string& out, bool nonEmpty) {
        Read(obj, path, nonEmpty ? "a non-empty string" : "a string", [&](const json& v) {
            if (!v.is_string() || (nonEmpty && v.get<std::string>().empty())) return false;
            out = v.get<std::string>();
            return true;
        });
    }
    void Seconds(const json* obj, const std::string& path, float& out) {
        Read(obj, path, "a number of seconds, 0 or more", [&](const json& v) {
            if (!v.is_number()) return false;
            const double d = v.get<double>();
            // The upper limit of 86400 is one day, and the limit itself is accepted. The range is
            // checked on the double, before the narrowing to float.
            if (!std::isfinite(d) || d < 0 || d > 86400) return false;
            out = static_cast<float>(d);
            return true;
        });
    }
    // Negative values are accepted here, unlike in Seconds and Count; the only demand is a finite
    // number.
    void Number(const json* obj, const std::string& path, double& out) {
        Read(obj, path, "a number", [&](const json& v) {
            if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
            out = v.get<double>();
            return true;
        });
    }
    void Count(const json* obj, const std::string& path, int& out) {
        Read(obj, path, "a whole number, 0 or more", [&](const json& v) {
            // The shift binds tighter than the comparison, so the limit is 2^30 = 1073741824,
            // which fits an int. A number written as 5.0 is a float to the JSON library and is
            // refused. An unsigned value too big for long long, such as 18446744073709551615,
            // converts to a negative one (-1) and fails the first test.
            if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1 << 30)
                return false;
            out = v.get<int>();
            return true;
        });
    }
    // `parse` returns an optional, and an empty one counts as a refused value. `choices` is only
    // the wording of the error message and is not checked against `parse`, so the two have to be
    // kept in step by hand.
    template <class T, class Parse>
    void Enum(const json* obj, const std::string& path, const char* choices, T& out, Parse parse) {
        Read(obj, path, choices, [&](const json& v) {
            if (!v.is_string()) return false;
            const auto parsed = parse(v.get<std::string>());
            if (!parsed) return false;
            out = *parsed;
            return true;
        });
    }
    // "auto" or a name; "auto" leaves `out` unset.
    template <class T, class Parse>
    void AutoEnum(const json* obj, const std::string& path, const char* choices,
                  std::optional<T>& out, Parse parse) {
        Read(obj, path, choices, [&](const json& v) {
            if (!v.is_string()) return false;
            const std::string s = v.get<std::string>();
            if (s == "auto") {
                // Unsetting is an action, not a no-op: with a default of Android, a file saying
                // "auto" gives an unset value, while a file without the key keeps Android.
                out.reset();
                return true;
            }
            const auto parsed = parse(s);
            if (!parsed) return false;
            out = *parsed;
            return true;
        });
    }

    // Reads one ad format's section into `b`, which already holds the defaults. If the section is
    // absent, `o` is null and `b` comes out unchanged, but the keys are registered all the same.
    void Ad(const json* ads, const std::string& path, AdBehaviour& b) {
        const json* o = Section(ads, path);
        // The shorthand first, so that explicit keys beside it refine it.
        AdOutcome outcome{};
        // Tells a parsed outcome from the value-initialised one. Without the flag, an absent or
        // refused "outcome" would still be applied to `b` and overwrite its defaults.
        bool hasOutcome = false;
        Read(o, path + ".outcome", "one of ready, none, fail, earned, closed", [&](const json& v) {
            if (!v.is_string()) return false;
            const auto parsed = ParseAdOutcome(v.get<std::string>());
            if (!parsed) return false;
            outcome = *parsed;
            hasOutcome = true;
            return true;
        });
        if (hasOutcome) ApplyOutcome(b, outcome);
        Bool(o, path + ".fill", b.fill);
        Seconds(o, path + ".loadDelaySeconds", b.loadDelaySeconds);
        Bool(o, path + ".showFails", b.showFails);
        Bool(o, path + ".clickOnShow", b.clickOnShow);
        Seconds(o, path + ".displaySeconds", b.displaySeconds);
        Bool(o, path + ".autoClose", b.autoClose);
        Number(o, path + ".revenue", b.revenue);
        Enum(o, path + ".rewardOrder",
             "one of rewardBeforeClose, closeBeforeReward, "
             "closeWithoutReward",
             b.rewardOrder, ParseRewardOrder);
    }

    // Has to run after every Section and Read call, since a key not yet registered counts as
    // unknown. An unknown object is reported once and not entered, so its children cause no
    // further warnings. Known objects are entered with their path as prefix: "fil" inside "ads"
    // and "banner" is looked up as "ads.banner.fil".
    void ReportUnknown(const json& doc, const std::string& prefix = "") {
        for (const auto& [key, value] : doc.items()) {
            const std::string path = prefix.empty() ? key : prefix + "." + key;
            if (!known_.contains(path)) {
                Log::Warning("Settings {}: unknown key \"{}\" ignored", source_,
                             EscapeForLog(path));
                continue;
            }
            if (value.is_object()) ReportUnknown(value, path);
        }
    }

  private:
    // Gives the key as it stands in its parent: "ads.rewarded.fill" becomes "fill", and "ads"
    // stays "ads". Callers pass the full path for messages and registration, and the parent object
    // already covers the part before the last dot.
    static std::string LastPart(const std::string& path) {
        const auto dot = path.rfind('.');
        return dot == std::string::npos ? path : path.substr(dot + 1);
    }
    // The pointer returned leads into the caller's document, which must outlive its use. `parent`
    // is either null or an object, as Section and the root check in FromJson ensure.
    const json* Child(const json* parent, const std::string& path) const {
        if (!parent) return nullptr;
        const auto it = parent->find(LastPart(path));
        return it == parent->end() ? nullptr : &*it;
    }
    // The common path of the typed readers: register the key, look it up, let `take` judge and
    // store it. An absent key is no problem and leaves the target as it was. A key that is present
    // with the value null does reach `take`, and is refused by the readers above as the wrong
    // type.
    template <class F>
    void Read(const json* obj, const std::string& path, const char* expected, F&& take) {
        known_.insert(path);
        const json* v = Child(obj, path);
        if (!v) return;
        if (!take(*v))
            Problem(path,
                    fmt::format("should be {} but is {}", expected,
                                v->is_string() ? "\"" + v->get<std::string>() + "\"" : v->dump()));
    }
    void Problem(const std::string& path, const std::string& what) {
        ++problems_;
        // `what` can quote text from the file, so it is escaped before it goes into the log.
        Log::Error("Settings {}: key \"{}\" {}; the default is used", source_, path,
                   EscapeForLog(what));
    }

    std::string source_;
    // Full dotted paths, not bare keys, so that a name known in one section is still reported as
    // unknown in another.
    std::set<std::string> known_;
    int problems_ = 0;
};

}  // namespace

std::filesystem::path Settings::DefaultPath(const std::filesystem::path& dataDir) {
    return dataDir / "settings.json";
}

Settings Settings::Load(const std::filesystem::path& file, bool mustExist,
                        const Settings& defaults) {
    // Reading failures end here with the given defaults returned whole, their baseDir included. An
    // existing but unreadable file is an error even when the file is optional.
    const FileText read = ReadWholeFile(file);
    if (!read.ok()) {
        // The data directory's settings file is optional; anything else about it is reported.
        if (mustExist || !read.missing())
            Log::Error("Settings {}: cannot be read ({}); the defaults are used", file.string(),
                       read.problem);
        return defaults;
    }
    Settings s = FromText(read.text, file.string(), nullptr, &defaults);
    // Set only after FromText, because FromJson clears baseDir. RemoteConfigPath later resolves a
    // relative source against this folder, and that includes a source kept from the defaults.
    s.baseDir = file.parent_path();
    return s;
}

Settings Settings::FromText(std::string_view text, std::string_view source, int* problems,
                            const Settings* defaults) {
    json doc;
    try {
        // Empty text is not valid JSON either, so an empty file arrives in the handler below and
        // counts as one problem.
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // Not only syntax: a number beyond a double's range is refused by the reader too.
        Log::Error("Settings {}: not valid JSON ({}); the defaults are used", source, e.what());
        if (problems) *problems = 1;
        return defaults ? *defaults : Settings{};
    }
    return FromJson(doc, source, problems, defaults);
}

Settings Settings::FromJson(const json& doc, std::string_view source, int* problems,
                            const Settings* defaults) {
    // Starting from a copy is what lets a file hold only its changes: the reads below overwrite
    // single fields and leave the others at their defaults.
    Settings s = defaults ? *defaults : Settings{};
    // The defaults may come from a file in another folder, and that folder must not decide where
    // this document's relative paths lead.
    s.baseDir.clear();
    if (!doc.is_object()) {
        Log::Error(
            "Settings {}: the document should be an object but is {}; the defaults are "
            "used",
            source, TypeName(doc));
        if (problems) *problems = 1;
        return s;
    }
    Reader r(source);
    const json* root = &doc;

    const json* med = r.Section(root, "mediation");
    // The final `true` demands a non-empty string for this and similar keys, so a blank entry is
    // reported and does not wipe out a key that the defaults supplied.
    r.String(med, "mediation.appKeyAndroid", s.mediation.appKeyAndroid, true);
    r.String(med, "mediation.appKeyIOS", s.mediation.appKeyIOS, true);

    const json* ao = r.Section(root, "appOpen");
    r.String(ao, "appOpen.adUnitId", s.appOpen.adUnitId, true);
    r.String(ao, "appOpen.currency", s.appOpen.currency, true);

    const json* at = r.Section(root, "attribution");
    auto& ab = s.attribution.behaviour;
    r.String(at, "attribution.appToken", s.attribution.appToken, true);
    r.Seconds(at, "attribution.responseDelaySeconds", ab.responseDelaySeconds);
    r.Bool(at, "attribution.reportAttribution", ab.reportAttribution);
    // Reader::String fills a plain string, while the field is an optional, hence the detour
    // through a local. An empty string leaves the optional as it was, which fits ToJson: it writes
    // an unset link as "", and reading that back over an unset default keeps it unset.
    std::string deeplink = ab.deferredDeeplink.value_or("");
    r.String(at, "attribution.deferredDeeplink", deeplink, false);
    if (!deeplink.empty()) ab.deferredDeeplink = deeplink;
    r.Bool(at, "attribution.reportDeeplinkWithoutLink", ab.reportDeeplinkWithoutLink);
    r.Bool(at, "attribution.eventsFail", ab.eventsFail);

    const json* store = r.Section(root, "store");
    r.String(store, "store.host", s.store.host, true);
    r.String(store, "store.appId", s.store.appId, true);

    const json* rc = r.Section(root, "remoteConfig");
    r.String(rc, "remoteConfig.source", s.remoteConfig.source, true);
    r.Enum(rc, "remoteConfig.outcome",
           "one of success, pending, throttled, failed, cancelled, faulted", s.remoteConfig.outcome,
           ParseFetchOutcome);
    r.Seconds(rc, "remoteConfig.fetchDelaySeconds", s.remoteConfig.fetchDelaySeconds);
    // Read with Count because the field is an int: 90 is accepted and 90.5 is refused.
    r.Count(rc, "remoteConfig.throttleSeconds", s.remoteConfig.throttleSeconds);

    const json* ads = r.Section(root, "ads");
    r.Ad(ads, "ads.banner", s.ads.banner);
    r.Ad(ads, "ads.interstitial", s.ads.interstitial);
    r.Ad(ads, "ads.rewarded", s.ads.rewarded);
    r.Ad(ads, "ads.appOpen", s.ads.appOpen);

    const json* pa = r.Section(root, "pacing");
    r.Bool(pa, "pacing.announcer", s.pacing.announcer);

    const json* cs = r.Section(root, "consent");
    r.Bool(cs, "consent.required", s.consent.required);
    r.Bool(cs, "consent.updateFails", s.consent.updateFails);
    r.Bool(cs, "consent.formFails", s.consent.formFails);
    r.Bool(cs, "consent.accept", s.consent.accept);
    r.Bool(cs, "consent.autoAnswer", s.consent.autoAnswer);
    r.Seconds(cs, "consent.updateDelaySeconds", s.consent.updateDelaySeconds);
    r.Seconds(cs, "consent.formSeconds", s.consent.formSeconds);
    // Both strings may be empty here, unlike the keys of the game, so "" in the file replaces the
    // default.
    r.String(cs, "consent.acceptedString", s.consent.acceptedString, false);
    r.String(cs, "consent.rejectedString", s.consent.rejectedString, false);

    const json* an = r.Section(root, "analytics");
    r.Enum(an, "analytics.dependencyStatus", "a dependency status such as Available",
           s.analytics.dependencyStatus, ParseDependencyStatus);
    r.Seconds(an, "analytics.dependencyCheckSeconds", s.analytics.dependencyCheckSeconds);
    r.Bool(an, "analytics.collectionEnabled", s.analytics.collectionEnabled);

    const json* so = r.Section(root, "social");
    r.Bool(so, "social.initFails", s.social.initFails);
    r.Seconds(so, "social.initDelaySeconds", s.social.initDelaySeconds);

    const json* pl = r.Section(root, "platform");
    // These three accept "auto" so that a file can hand the decision back to the machine even when
    // the defaults fix a value.
    r.AutoEnum(pl, "platform.runtime", "auto, Desktop, Android or IPhonePlayer", s.platform.runtime,
               ParseRuntimePlatform);
    r.AutoEnum(pl, "platform.reachability",
               "auto, NotReachable, ReachableViaCarrierDataNetwork or "
               "ReachableViaLocalAreaNetwork",
               s.platform.reachability, ParseReachability);
    r.AutoEnum(pl, "platform.systemLanguage", "auto or a system language name such as Russian",
               s.platform.systemLanguage, ParseSystemLanguage);

    const json* rp = r.Section(root, "replays");
    r.Bool(rp, "replays.everySession", s.replays.everySession);
    r.Count(rp, "replays.keep", s.replays.keep);

    const json* lo = r.Section(root, "localization");
    r.String(lo, "localization.directory", s.localization.directory, false);

    // A new key has to be read above this line, or it would be ignored with a warning.
    r.ReportUnknown(doc);
    if (problems) *problems = r.problems();
    return s;
}

namespace {

// Writes the behaviour field by field, with no "outcome" key: the shorthand is resolved into these
// fields on reading and is not kept. The ordered JSON type preserves the order of insertion, so
// the output follows the order written here.
nlohmann::ordered_json AdToJson(const AdBehaviour& b) {
    nlohmann::ordered_json j;
    j["fill"] = b.fill;
    j["loadDelaySeconds"] = b.loadDelaySeconds;
    j["showFails"] = b.showFails;
    j["clickOnShow"] = b.clickOnShow;
    j["displaySeconds"] = b.displaySeconds;
    j["autoClose"] = b.autoClose;
    j["revenue"] = b.revenue;
    j["rewardOrder"] = ToString(b.rewardOrder);
    return j;
}

// The counterpart of Reader::AutoEnum: an unset value becomes the word that reads back as unset.
template <class T>
std::string AutoName(const std::optional<T>& v) {
    return v ? ToString(*v) : "auto";
}

}  // namespace

// Builds the document by hand, section by section, with the key names that FromJson reads. The two
// lists are not tied together in code, so a new setting has to be added to both.
nlohmann::ordered_json Settings::ToJson() const {
    nlohmann::ordered_json j;
    j["mediation"] = {{"appKeyAndroid", mediation.appKeyAndroid},
                      {"appKeyIOS", mediation.appKeyIOS}};
    j["appOpen"] = {{"adUnitId", appOpen.adUnitId}, {"currency", appOpen.currency}};
    const auto& ab = attribution.behaviour;
    j["attribution"] = {{"appToken", attribution.appToken},
                        {"responseDelaySeconds", ab.responseDelaySeconds},
                        {"reportAttribution", ab.reportAttribution},
                        {"deferredDeeplink", ab.deferredDeeplink.value_or("")},
                        {"reportDeeplinkWithoutLink", ab.reportDeeplinkWithoutLink},
                        {"eventsFail", ab.eventsFail}};
    j["store"] = {{"host", store.host}, {"appId", store.appId}};
    j["remoteConfig"] = {{"source", remoteConfig.source},
                         {"outcome", ToString(remoteConfig.outcome)},
                         {"fetchDelaySeconds", remoteConfig.fetchDelaySeconds},
                         {"throttleSeconds", remoteConfig.throttleSeconds}};
    j["ads"] = {{"banner", AdToJson(ads.banner)},
                {"interstitial", AdToJson(ads.interstitial)},
                {"rewarded", AdToJson(ads.rewarded)},
                {"appOpen", AdToJson(ads.appOpen)}};
    // Both pairs of braces are needed. The JSON library makes an object from a list of pairs that
    // start with a string; with a single pair of braces this would become an array of two
    // elements.
    j["pacing"] = {{"announcer", pacing.announcer}};
    // A game's key left unset (the engine's default) is not written: no file can set one empty.
    const std::pair<const char*, const char*> gameKeys[] = {
        {"mediation", "appKeyAndroid"}, {"mediation", "appKeyIOS"}, {"appOpen", "adUnitId"},
        {"attribution", "appToken"},    {"store", "host"},          {"store", "appId"}};
    // FromJson refuses an empty string for these keys, so writing one would make the template
    // report problems when read back. A section may end up as an empty object, as "mediation" does
    // with the engine's defaults, and that is still accepted.
    for (const auto& [section, key] : gameKeys)
        if (j[section][key] == "") j[section].erase(key);
    j["consent"] = {{"required", consent.required},
                    {"updateFails", consent.updateFails},
                    {"formFails", consent.formFails},
                    {"accept", consent.accept},
                    {"autoAnswer", consent.autoAnswer},
                    {"updateDelaySeconds", consent.updateDelaySeconds},
                    {"formSeconds", consent.formSeconds},
                    {"acceptedString", consent.acceptedString},
                    {"rejectedString", consent.rejectedString}};
    j["analytics"] = {{"dependencyStatus", ToString(analytics.dependencyStatus)},
                      {"dependencyCheckSeconds", analytics.dependencyCheckSeconds},
                      {"collectionEnabled", analytics.collectionEnabled}};
    j["social"] = {{"initFails", social.initFails}, {"initDelaySeconds", social.initDelaySeconds}};
    j["platform"] = {{"runtime", AutoName(platform.runtime)},
                     {"reachability", AutoName(platform.reachability)},
                     {"systemLanguage", AutoName(platform.systemLanguage)}};
    j["replays"] = {{"everySession", replays.everySession}, {"keep", replays.keep}};
    j["localization"] = {{"directory", localization.directory}};
    return j;
}

// With a source of "remote_config.json", a baseDir of "/cfg" gives "/cfg/remote_config.json"; with
// an empty baseDir the file is looked for in `dataDir`. An absolute source ignores both.
std::filesystem::path Settings::RemoteConfigPath(const std::filesystem::path& dataDir) const {
    const std::filesystem::path p(remoteConfig.source);
    if (p.is_absolute()) return p;
    return (baseDir.empty() ? dataDir : baseDir) / p;
}

std::filesystem::path Settings::LocalizationDirectory() const {
    // A configured directory is returned as written and, unlike the remote-configuration source,
    // is not joined with baseDir.
    if (!localization.directory.empty()) return localization.directory;
    return AssetsDir() / "lang";
}

}  // namespace gw
