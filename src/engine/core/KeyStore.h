#pragma once
// The persistent key store: every bit of progress, every setting and every one-time flag of the
// game is an integer, float or string value under a string key. A key holds one type at a time;
// reading it as another type gives the caller's default, as for a missing key, so a setting saved
// by an older build under another type reads as "not set" rather than as garbage; such a read is
// logged once per key, and the stored value stays as it is until the game writes the key. One
// exception: a float holding a whole number (5.0, as an older or hand-edited store may hold a
// save point) read as an integer is that number.
//
// The store is used from the main thread only.

#include <string>
#include <string_view>

namespace gw {

class KeyStore {
  public:
    virtual ~KeyStore();
    KeyStore() = default;
    KeyStore(const KeyStore&) = delete;
    KeyStore& operator=(const KeyStore&) = delete;

    // The integer under `key` (or the whole number a float under it holds), or `fallback` when
    // the key is missing or holds another type.
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    // The float under `key`, or `fallback` when the key is missing or holds another type.
    virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
    // The string under `key`, or `fallback` when the key is missing or holds another type.
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;

    // Each setter replaces whatever `key` held, of any type.
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // True when `key` holds a value of any type.
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Makes every change so far durable. Returns false when that failed (already logged); the
    // changes stay pending and the next flush tries again. Nothing is flushed implicitly, not
    // even on destruction: the application flushes when it pauses, loses focus or quits.
    virtual bool Flush() = 0;
};

}  // namespace gw
