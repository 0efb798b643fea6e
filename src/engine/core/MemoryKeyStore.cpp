/*
 * Holds typed values in an ordered map and tracks whether they differ from what was last flushed
 * or loaded. The setters go through `Store`, which raises the dirty flag only for a real change;
 * `MarkFlushed` and `Reset` lower it. A getter returns a value only in the type it is held in,
 * except that `GetInt` accepts whole floats; otherwise the caller gets its fallback and the entry
 * stays as it was. Even the const getters may write to the set of reported keys, and nothing here
 * locks, so concurrent reads need outside locking.
 */
#include "engine/core/MemoryKeyStore.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace gw {

namespace {

// Floats compare by their bits so that a NaN written twice is not a change and -0 vs +0 is.
bool SameValue(const MemoryKeyStore::Value& a, const MemoryKeyStore::Value& b) {
    // The integer 1 replaced by the float 1.0 counts as a change. Equal indices also make the
    // `std::get<float>(b)` below valid.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) ==
               std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace

int MemoryKeyStore::GetInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    // A whole number stored as a float (an older or hand-edited store) is that number.
    if (const float* f = std::get_if<float>(&it->second)) {
        // As a float, the largest int rounds up to 2147483648, which does not fit, so the upper
        // bound is strict; the smallest int is exact and allowed. 3.0 reads as 3, while 2.5 falls
        // through to the mismatch report.
        if (std::isfinite(*f) && *f == std::trunc(*f) &&
            *f >= static_cast<float>(std::numeric_limits<int>::min()) &&
            *f < static_cast<float>(std::numeric_limits<int>::max())) {
            const int whole = static_cast<int>(*f);
            // Worth a line in the log file (not a problem: the value is the player's).
            if (mismatchReported_.insert(it->first).second)
                Log::Info("Key store {}: \"{}\" holds the float {} and is read as the integer {}",
                          source_, EscapeForLog(it->first), *f, whole);
            return whole;
        }
    }
    ReportMismatch(it->first, it->second, "an integer");
    return fallback;
}

float MemoryKeyStore::GetFloat(std::string_view key, float fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    // Integers are not widened: a key holding the integer 3 gives the fallback here.
    ReportMismatch(it->first, it->second, "a float");
    return fallback;
}

std::string MemoryKeyStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    ReportMismatch(it->first, it->second, "a string");
    return std::string(fallback);
}

void MemoryKeyStore::ReportMismatch(const std::string& key, const Value& held,
                                    std::string_view wanted) const {
    // Keys are never taken out of this set, so one that is deleted, rewritten or reloaded is not
    // reported again. `GetInt` shares the set for its whole-float line, which therefore also uses
    // up the key's one report.
    if (!mismatchReported_.insert(key).second) return;
    // Indexed by the variant's index, so the order must match the alternatives of `Value`.
    static constexpr std::string_view kHeld[] = {"an integer", "a float", "a string"};
    Log::Warning(
        "Key store {}: \"{}\" holds {} but is read as {}; the default is used and the stored "
        "value kept",
        source_, EscapeForLog(key), kHeld[held.index()], wanted);
}

void MemoryKeyStore::SetInt(std::string_view key, int value) {
    Store(key, value);
}
void MemoryKeyStore::SetFloat(std::string_view key, float value) {
    Store(key, value);
}
void MemoryKeyStore::SetString(std::string_view key, std::string_view value) {
    Store(key, std::string(value));
}

bool MemoryKeyStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

void MemoryKeyStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    // Deleting an absent key leaves the store unchanged, so it must not ask for a flush.
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void MemoryKeyStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool MemoryKeyStore::Flush() {
    MarkFlushed();
    return true;
}

void MemoryKeyStore::Reset(Values values) {
    // The flush count and the set of reported keys carry over to the new content.
    values_ = std::move(values);
    dirty_ = false;
}

void MemoryKeyStore::MarkFlushed() {
    // A derived store should get here only after its write has succeeded, because the pending
    // changes are forgotten from this point.
    dirty_ = false;
    ++flushCount_;
}

void MemoryKeyStore::Store(std::string_view key, Value value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
        dirty_ = true;
    } else if (!SameValue(it->second, value)) {
        // The comparison is with the current value, not the flushed one: going from 1 to 2 and
        // back to 1 leaves the store dirty. Assigning may also change the type held.
        it->second = std::move(value);
        dirty_ = true;
    }
}

}  // namespace gw
