#pragma once
// What the game asks of the device: its language, whether a network is reachable, which platform
// it runs on, opening a web page, and quitting. The desktop answers from the system; tests set
// each answer and replace the URL opener so nothing is launched.

#include <sys/types.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/SystemLanguage.h"

namespace gw {

enum class RuntimePlatform { Desktop, Android, IPhonePlayer };
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};
const char* ToString(RuntimePlatform platform);
const char* ToString(NetworkReachability reachability);
std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name);

class Platform {
  public:
    // Launches a program from an argument vector (no shell); returns whether it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // Reads the system language from the locale environment.
    Platform();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    SystemLanguage systemLanguage() const { return language_; }
    void SetSystemLanguage(SystemLanguage language) { language_ = language; }

    // The desktop's answer comes from the routing table (a default route through an interface
    // that is not down); it reads two small files and never touches the network. A value set
    // here replaces it until cleared with nullopt.
    NetworkReachability internetReachability() const;
    void SetReachability(std::optional<NetworkReachability> forced) { reachability_ = forced; }
    bool online() const { return internetReachability() != NetworkReachability::NotReachable; }

    RuntimePlatform platform() const { return platform_; }
    void SetPlatform(RuntimePlatform platform) { platform_ = platform; }

    // Opens an https link in the desktop's browser through "xdg-open". Anything that is not a
    // well-formed https URL (other schemes, spaces, control characters, no host, over 2048
    // characters) is refused and logged. Returns whether the opener was started.
    bool OpenURL(std::string_view url);
    void SetLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    // Every URL handed to the opener, oldest first.
    const std::vector<std::string>& openedUrls() const { return opened_; }
    static bool IsOpenableUrl(std::string_view url);

    // Asks the application to end after this frame; the main loop reads `quitRequested`.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // The routing-table check, with the files to read (tests pass their own).
    static NetworkReachability ProbeReachability(
        const std::filesystem::path& route = "/proc/net/route",
        const std::filesystem::path& route6 = "/proc/net/ipv6_route",
        const std::filesystem::path& sysClassNet = "/sys/class/net");

  private:
    bool Spawn(const std::vector<std::string>& argv);
    void ReapChildren();

    SystemLanguage language_;
    std::optional<NetworkReachability> reachability_;
    RuntimePlatform platform_ = RuntimePlatform::Desktop;
    Launcher launcher_;
    std::vector<std::string> opened_;
    std::vector<pid_t> children_;
    bool quitRequested_ = false;
};

}  // namespace gw
