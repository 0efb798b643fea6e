/*
 * Checks how the platform layer answers questions about its surroundings: system language, links,
 * online state and quitting. Each input the real system would supply is replaced by one the test
 * controls: a lookup lambda for environment variables, a recording launcher for opened links, and
 * files in a temporary directory for the route tables and interface states. The link test depends
 * on the launcher being set before the first OpenURL. The reachability test rewrites the same
 * files step by step, so each check builds on what the earlier ones left on disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

using namespace gw;

// The separator may be '_' or '-', and an encoding suffix or an @modifier must not disturb the
// match. Chinese depends on more than the language code: TW, HK and the Hant script give
// Traditional even with region SG, CN gives Simplified, and a bare "zh" stays the undivided
// Chinese. Both "id" and "in" mean Indonesian.
TEST(SystemLanguage, LocalesMapToTheEngineLanguages) {
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"en_US.UTF-8", SystemLanguage::English},
        {"ru_RU.UTF-8", SystemLanguage::Russian},
        {"vi_VN", SystemLanguage::Vietnamese},
        {"pt_BR.utf8", SystemLanguage::Portuguese},
        {"es-MX", SystemLanguage::Spanish},
        {"id_ID.UTF-8", SystemLanguage::Indonesian},
        {"in_ID", SystemLanguage::Indonesian},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh-Hant-SG", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"hi_IN", SystemLanguage::Hindi},
        {"eu_ES", SystemLanguage::Basque},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"hu_HU", SystemLanguage::Hungarian},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"tlh_KX", SystemLanguage::Unknown},
    };
    for (const auto& [locale, want] : cases) {
        // Names the locale in a failure message, since the loop runs every row through the same
        // EXPECT line.
        SCOPED_TRACE(locale);
        EXPECT_EQ(SystemLanguageFromLocale(locale), want);
    }
    EXPECT_STREQ(ToString(SystemLanguage::SerboCroatian), "SerboCroatian");
    EXPECT_EQ(ParseSystemLanguage("ChineseTraditional"), SystemLanguage::ChineseTraditional);
}

TEST(SystemLanguage, LcAllThenLcMessagesThenLang) {
    std::map<std::string, std::string> env{{"LANG", "vi_VN.UTF-8"}, {"LC_MESSAGES", "ru_RU"}};
    // Stands in for getenv: null for a missing name, otherwise a pointer into the map's own
    // string. It captures the map by reference, so each later edit of env is seen by the next
    // call.
    auto get = [&](const char* v) -> const char* {
        const auto it = env.find(v);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    // Both LANG and LC_MESSAGES are set here, so Russian shows that LC_MESSAGES wins over LANG.
    // LC_ALL then overrides both.
    EXPECT_EQ(SystemLanguageFromEnvironment(get), SystemLanguage::Russian);
    env["LC_ALL"] = "es_ES";
    EXPECT_EQ(SystemLanguageFromEnvironment(get), SystemLanguage::Spanish);
    env["LC_ALL"] = "";  // empty counts as unset
    EXPECT_EQ(SystemLanguageFromEnvironment(get), SystemLanguage::Russian);
    env.clear();
    EXPECT_EQ(SystemLanguageFromEnvironment(get), SystemLanguage::Unknown);
}

TEST(Platform, OpensOnlyWellFormedHttpsLinksWithoutAShell) {
    Platform p;
    std::vector<std::vector<std::string>> launched;
    // Records the argument list instead of starting a program. Returning true reports a successful
    // launch, which lets OpenURL succeed later in the test.
    p.SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    // Covers wrong schemes, a missing scheme, an empty host, spaces, quotes and line breaks, user
    // info before the host, and a host that begins with '-', which a launched program could take
    // for an option.
    const char* refused[] = {
        "http://play.google.com/store/apps/details?id=com.tavlo.gloamwick",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "https://",
        "https:///path",
        "https://host/a b",
        "https://host/$(reboot)\"",
        "https://user@host/",
        "https://-oProxyCommand=x/",
        "https://host/\n--help",
        "xdg-open",
        "",
    };
    // Must exist before the loop, because it has to be listening while the refusals are logged.
    LogCapture log;
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(p.OpenURL(url));
    }
    // A refusal has to happen before the launcher is reached; returning false after launching
    // would not be enough.
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(log.Contains("refused"));
    const std::string store = "https://play.google.com/store/apps/details?id=com.tavlo.gloamwick";
    EXPECT_TRUE(p.OpenURL(store));
    ASSERT_EQ(launched.size(), 1u);
    // The link travels as one whole element of the argument list, '?' and '=' included, so no
    // shell gets to split or expand it.
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", store}));
    // The list holds the accepted link alone; the refused ones before it left no entry.
    EXPECT_EQ(p.openedUrls(), (std::vector<std::string>{store}));
}

TEST(Platform, SettableAnswersAndQuit) {
    Platform p;
    EXPECT_EQ(p.platform(), RuntimePlatform::Desktop);
    p.SetPlatform(RuntimePlatform::Android);
    EXPECT_EQ(p.platform(), RuntimePlatform::Android);
    p.SetReachability(NetworkReachability::NotReachable);
    // online() follows the reachability set just before: false for NotReachable, true even when
    // the connection is carrier data.
    EXPECT_FALSE(p.online());
    p.SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(p.online());
    p.SetSystemLanguage(SystemLanguage::Hindi);
    EXPECT_EQ(p.systemLanguage(), SystemLanguage::Hindi);
    EXPECT_FALSE(p.quitRequested());
    p.Quit();
    EXPECT_TRUE(p.quitRequested());
}

TEST(Platform, ReachabilityComesFromTheDefaultRoute) {
    // The process id keeps test processes that run at the same time out of each other's files.
    const auto dir =
        std::filesystem::temp_directory_path() / ("gw-net-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sys" / "eth0");
    std::filesystem::create_directories(dir / "sys" / "wwan0");
    const auto route = dir / "route", route6 = dir / "route6", sys = dir / "sys";
    // Opening the stream truncates the file, so each write replaces the table from the step
    // before. The temporary stream closes at the end of the statement, so the text is on disk
    // before the next probe reads it.
    auto write = [](const std::filesystem::path& f, const std::string& text) {
        std::ofstream(f) << text;
    };
    const std::string header =
        "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n";
    // Only a local subnet: no way out.
    write(route, header + "eth0\t0000A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n");
    // This row has an all-zero destination and prefix length like a default route, but its device
    // is lo, so it must not count as a way out.
    write(route6,
          "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
          "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200 lo\n");
    EXPECT_EQ(Platform::ProbeReachability(route, route6, sys), NetworkReachability::NotReachable);
    // A default route through a mobile modem.
    write(route, header + "wwan0\t00000000\t0100A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n");
    // The wwan0 directory has no operstate file yet and the route still counts, so a missing state
    // does not read as down.
    EXPECT_EQ(Platform::ProbeReachability(route, route6, sys),
              NetworkReachability::ReachableViaCarrierDataNetwork);
    // ... whose interface is down.
    write(sys / "wwan0" / "operstate", "down\n");
    // The route row is unchanged from the step before; the interface state alone turns the answer.
    EXPECT_EQ(Platform::ProbeReachability(route, route6, sys), NetworkReachability::NotReachable);
    // An IPv6 default route over ethernet.
    write(route6,
          "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
          "fe800000000000000000000000000001 00000400 00000001 00000000 00000003 eth0\n");
    // The IPv4 table still names wwan0, which is still down. The probe has to pass over that dead
    // route and take the IPv6 one through eth0.
    EXPECT_EQ(Platform::ProbeReachability(route, route6, sys),
              NetworkReachability::ReachableViaLocalAreaNetwork);
    // Missing files read as no network.
    EXPECT_EQ(Platform::ProbeReachability(dir / "none", dir / "none", sys),
              NetworkReachability::NotReachable);
    std::filesystem::remove_all(dir);
}
