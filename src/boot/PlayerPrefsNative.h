#pragma once
// Reads values that other platform components (the consent SDK) keep in the platform's own
// preferences, outside the engine's key store. Never throws: every failure is logged and
// returns the caller's default.

#include <string>
#include <string_view>

namespace gw {
class Engine;
}

namespace QV::Utils {

class PlayerPrefsNative {
  public:
    PlayerPrefsNative() = delete;

    static std::string GetString(gw::Engine& e, std::string_view key,
                                 std::string_view valueDefault);
    static int GetInt(gw::Engine& e, std::string_view key, int valueDefault);
};

}  // namespace QV::Utils
