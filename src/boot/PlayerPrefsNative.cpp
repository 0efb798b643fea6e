#include "boot/PlayerPrefsNative.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/NativePrefs.h"
#include "engine/services/Services.h"

namespace QV::Utils {

namespace {

// The innermost exception of a nested chain: what actually went wrong.
std::string BaseException(const std::exception& ex) {
    try {
        std::rethrow_if_nested(ex);
    } catch (const std::exception& inner) {
        return BaseException(inner);
    } catch (...) {
        return "unknown exception";
    }
    return ex.what();
}

template <class T, class Read>
T ReadNative(gw::Engine& e, std::string_view key, T valueDefault, const char* operation,
             Read read) {
    try {
        // An engine without its services has no bridge to the platform preferences.
        gw::Services* services = e.GetModule<gw::Services>();
        const gw::NativePrefs* bridge = services ? &services->nativePrefs() : nullptr;
        if (!bridge) {
            gw::Log::Info("remainMemory nullllll");
            return valueDefault;
        }
        T result = read(*bridge);
        gw::Log::Info("SharePref {} : {}", key, result);
        return result;
    } catch (const std::exception& ex) {
        // No stack trace is kept for native exceptions; the second part stays empty.
        gw::Log::Error("PlayerPrefsNative {} is error: {}\n{}", operation, BaseException(ex), "");
    } catch (...) {
        gw::Log::Error("PlayerPrefsNative {} is error: {}\n{}", operation, "unknown exception", "");
    }
    return valueDefault;
}

}  // namespace

std::string PlayerPrefsNative::GetString(gw::Engine& e, std::string_view key,
                                         std::string_view valueDefault) {
    return ReadNative<std::string>(
        e, key, std::string(valueDefault), "GetString",
        [&](const gw::NativePrefs& p) { return p.GetString(key, valueDefault); });
}

int PlayerPrefsNative::GetInt(gw::Engine& e, std::string_view key, int valueDefault) {
    return ReadNative<int>(e, key, valueDefault, "GetInt",
                           [&](const gw::NativePrefs& p) { return p.GetInt(key, valueDefault); });
}

}  // namespace QV::Utils
