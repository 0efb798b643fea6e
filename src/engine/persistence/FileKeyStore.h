#pragma once
// The key store on disk: `prefs.json` in the data directory, loaded when the store is created
// and rewritten as a whole by `Flush`. A flush writes a temporary file beside the old one, syncs
// it, renames it over the old one and syncs the directory, so whatever happens mid-way the file
// on disk is either the previous store or the new one, never a mixture. The temporary file has a
// fresh name each time and is created exclusively, so a link planted in the data directory is
// never written through. A file that cannot be read as a store (not JSON, or not the shape
// below, or not a file at all) is renamed to `prefs.json.damaged-<UTC time>` (one that cannot be
// read at all to `prefs.json.unreadable-<UTC time>`), never over an earlier one, reported as a
// warning, and the store starts empty: the player loses progress but keeps a game that starts,
// and the file stays around for recovery.
//
// File format (docs/keystore.md):
//   { "format": "gloamwick-prefs", "version": 1,
//     "values": { "<key>": { "type": "int" | "float" | "string", "value": ... }, ... } }
// A float that is not finite is written as the string "nan", "inf" or "-inf".

#include <filesystem>
#include <string_view>

#include "engine/core/MemoryKeyStore.h"

namespace gw {

class FileKeyStore : public MemoryKeyStore {
  public:
    static constexpr std::string_view kFileName = "prefs.json";

    // Opens (and creates, if needed) the store in `dataDir`. Never throws: problems are logged
    // and leave an empty store.
    explicit FileKeyStore(std::filesystem::path dataDir);

    // Writes the store when anything changed since the last successful flush; otherwise touches
    // nothing. Returns false, logged, when the new file could not be put in place.
    bool Flush() override;

    const std::filesystem::path& FilePath() const { return file_; }

    // The document `Flush` writes for `values`, and the reverse; `ParseDocument` returns an
    // error message when the text is not a store.
    static std::string SerializeDocument(const Values& values);
    static std::string ParseDocument(std::string_view text, Values& out);

  protected:
    // The steps of a flush, virtual so a test can interrupt one and show that the previous file
    // survives. `WriteTemp` creates `temp` with `contents` and syncs it to the disk; `CommitTemp`
    // renames it over `target` and syncs the directory. Each returns false (logged) on failure.
    virtual bool WriteTemp(const std::filesystem::path& temp, std::string_view contents);
    virtual bool CommitTemp(const std::filesystem::path& temp, const std::filesystem::path& target);

  private:
    void Load();
    void SetAside(std::string_view tag, std::string_view reason);

    std::filesystem::path dir_;
    std::filesystem::path file_;
    // The temporary file the flush under way created, so a failed flush removes only its own.
    std::filesystem::path createdTemp_;
};

}  // namespace gw
