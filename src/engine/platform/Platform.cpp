/*
 * Answers device questions for the game: language, platform, network reachability and opening
 * links. The answers come from the locale environment and the kernel's routing files unless a
 * setter has replaced them. Opening a link passes through a strict URL check, then an injected
 * launcher or a spawned child process. Spawned process ids are kept so that finished children can
 * be collected at the next spawn or at destruction.
 */
#include "engine/platform/Platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

// Handed to the spawned opener so that it runs with the same environment variables as the game.
extern char** environ;

namespace gw {

const char* ToString(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Desktop:
            return "Desktop";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
    }
    return "?";
}

// Matches the exact spelling that `ToString` gives, so "Android" parses but "android" yields
// nullopt.
std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name) {
    if (name == "Desktop") return RuntimePlatform::Desktop;
    if (name == "Android") return RuntimePlatform::Android;
    if (name == "IPhonePlayer") return RuntimePlatform::IPhonePlayer;
    return std::nullopt;
}

const char* ToString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    return "?";
}

Platform::Platform()
    : language_(SystemLanguageFromEnvironment([](const char* v) { return std::getenv(v); })) {}

// Collects only the children that have already ended; one still running is neither waited for nor
// killed.
Platform::~Platform() {
    ReapChildren();
}

// Without a forced value the files are read again on each call, so the answer follows network
// changes but costs file reads.
NetworkReachability Platform::internetReachability() const {
    return reachability_ ? *reachability_ : ProbeReachability();
}

namespace {

constexpr unsigned kRouteUp = 0x0001;
constexpr unsigned kRouteReject = 0x0200;

// Only an explicit "down" counts. A missing file or another state, such as the "unknown" that some
// working tunnels report, leaves the interface usable.
bool InterfaceDown(const std::filesystem::path& sysClassNet, const std::string& iface) {
    std::ifstream in(sysClassNet / iface / "operstate");
    std::string state;
    return in && (in >> state) && state == "down";
}

// Judged by name prefix alone: "wwan0" is a carrier network, while "eth0", "wlan0" and any
// unfamiliar name count as local.
NetworkReachability KindOf(const std::string& iface) {
    for (std::string_view mobile : {"wwan", "ppp", "rmnet", "ccmni"})
        if (iface.starts_with(mobile)) return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}

}  // namespace

NetworkReachability Platform::ProbeReachability(const std::filesystem::path& route,
                                                const std::filesystem::path& route6,
                                                const std::filesystem::path& sysClassNet) {
    std::optional<NetworkReachability> best;
    auto consider = [&](const std::string& iface) {
        if (iface == "lo" || InterfaceDown(sysClassNet, iface)) return;
        const NetworkReachability kind = KindOf(iface);
        // The first usable interface sets the answer and afterwards only a local one replaces it,
        // so wwan0 and eth0 give the local network in either order.
        if (!best || kind == NetworkReachability::ReachableViaLocalAreaNetwork) best = kind;
    };
    // IPv4: "Iface Destination Gateway Flags ..." in hex; the default route has destination 0.
    if (std::ifstream in(route); in) {
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string iface, dest, gateway, flagsHex;
            // A blank or short line is skipped rather than ending the scan.
            if (!(fields >> iface >> dest >> gateway >> flagsHex)) continue;
            const unsigned flags =
                static_cast<unsigned>(std::strtoul(flagsHex.c_str(), nullptr, 16));
            if (dest == "00000000" && (flags & kRouteUp) && !(flags & kRouteReject))
                consider(iface);
        }
    }
    // IPv6: "dest prefixlen src srclen nexthop metric refcnt use flags iface".
    if (std::ifstream in(route6); in) {
        std::string line;
        // Unlike the IPv4 table this one has no header, so the first line is already a route.
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string dest, plen, src, slen, hop, metric, ref, use, flagsHex, iface;
            if (!(fields >> dest >> plen >> src >> slen >> hop >> metric >> ref >> use >>
                  flagsHex >> iface))
                continue;
            const unsigned flags =
                static_cast<unsigned>(std::strtoul(flagsHex.c_str(), nullptr, 16));
            // A default route has prefix length 0 and an all-zero destination; both are needed,
            // since a host route to the zero address has the same destination but a longer prefix.
            if (plen == "00" && dest.find_first_not_of('0') == std::string::npos &&
                (flags & kRouteUp) && !(flags & kRouteReject))
                consider(iface);
        }
    }
    return best.value_or(NetworkReachability::NotReachable);
}

bool Platform::IsOpenableUrl(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    // This length check must stay ahead of the scheme loop, which indexes the first eight
    // characters unchecked. Accepted lengths run from 9 to 2048.
    if (url.size() <= kScheme.size() || url.size() > 2048) return false;
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' ||
            c == '>')
            return false;
    }
    // A host must follow the scheme: not empty, no user-info trick ("https://@evil"), no port
    // alone.
    const std::string_view rest = url.substr(kScheme.size());
    // Any port stays in the host part: "shop:8443/a?b" gives "shop:8443". An '@' later in the path
    // is therefore allowed, since only this part is searched for one.
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty() || host.find('@') != std::string_view::npos || host.front() == ':' ||
        host.front() == '.' || host.front() == '-')
        return false;
    return true;
}

bool Platform::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("OpenURL refused \"{}\": only well-formed https links are opened", url);
        return false;
    }
    // The URL is one argument of its own, so no shell splits or expands it, and its checked scheme
    // keeps it from being read as an option.
    const std::vector<std::string> argv{"xdg-open", std::string(url)};
    const bool ok = launcher_ ? launcher_(argv) : Spawn(argv);
    if (!ok) {
        Log::Error("OpenURL: could not start the desktop opener for {}", url);
        return false;
    }
    // Recorded only after a successful start, so refused and failed links do not appear in
    // `openedUrls`.
    opened_.emplace_back(url);
    return true;
}

// `argv` must hold at least the program name, which is looked up on the PATH. True means that the
// process started, not that it succeeded at its work.
bool Platform::Spawn(const std::vector<std::string>& argv) {
    ReapChildren();
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // These pointers refer to the strings inside `argv`, which must stay unchanged until the spawn
    // call returns.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) return false;
    children_.push_back(pid);
    return true;
}

void Platform::ReapChildren() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // Zero means still running, so the id is kept. A negative result means there is nothing
        // left to wait for, and dropping the id stops it being polled again.
        return r == pid || r < 0;
    });
}

}  // namespace gw
