#pragma once
// The platform's own preferences, outside the engine's key store: where the consent SDK leaves
// its strings. The game only reads (`GetString`, `GetInt`); the SDKs on the platform side write.

#include <string>
#include <string_view>

namespace gw {

class NativePrefs {
  public:
    virtual ~NativePrefs() = default;

    // The value under `key`, or `fallback` when it is missing or of the other type.
    virtual std::string GetString(std::string_view key, std::string_view fallback) const = 0;
    virtual int GetInt(std::string_view key, int fallback) const = 0;

    // The platform side.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
};

}  // namespace gw
