#pragma once
// What must hold for any bytes read as the settings file or the key store file, checked by their
// fuzzers and by the corpus replay test alike. Both files are written by people or by an earlier
// run that may have been cut short, so any content must be read without crashing, hanging or
// throwing, and what was read must survive being written out and read again unchanged.

#include <string>
#include <string_view>

#include "engine/persistence/FileKeyStore.h"
#include "engine/services/Settings.h"

namespace gw::fuzz {

// Returns false when an invariant is broken.
inline bool SettingsHoldUp(std::string_view text) {
    int problems = -1;
    const Settings s = Settings::FromText(text, "fuzz-settings.json", &problems);
    if (problems < 0) return false;
    // What the game took from the file is a valid file of its own: written out, it reads back
    // without a problem to the same values.
    const std::string once = s.ToJson().dump();
    int again = -1;
    const Settings t = Settings::FromText(once, "fuzz-settings-again.json", &again);
    return again == 0 && t.ToJson().dump() == once;
}

// Returns false when an invariant is broken.
inline bool KeyStoreHoldsUp(std::string_view text) {
    // A document that is not a store leaves what the caller had untouched.
    MemoryKeyStore::Values values{{"sentinel", 7}};
    const std::string error = FileKeyStore::ParseDocument(text, values);
    if (!error.empty()) return values.size() == 1 && values.begin()->first == "sentinel";
    // A store that was read writes out to a document that reads back to the same values.
    const std::string once = FileKeyStore::SerializeDocument(values);
    MemoryKeyStore::Values again;
    if (!FileKeyStore::ParseDocument(once, again).empty()) return false;
    if (again.size() != values.size()) return false;
    return FileKeyStore::SerializeDocument(again) == once;
}

}  // namespace gw::fuzz
