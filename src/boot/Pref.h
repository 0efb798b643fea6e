#pragma once
// Typed accessors over the key store: the one place that knows each key's type, default and
// encoding. Every operation reads or writes the engine's store at once; nothing is cached, so a
// value written through the store directly reads back here the same.
//
// Each operation takes the engine whose store it reads, so two games (two tests) in one process
// never share progress. From a component: `Pref::SetMussic(engine(), false)`.
//
// Values read back are checked: a stored value outside its range (a hand-edited store, or one
// written by a faulty build) is logged and brought into range, never passed on.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gw {
class Engine;
}

class Pref {
  public:
    Pref() = delete;

    // The raw pieces of a comma list; none when the list is empty (see boot/CommaList.h).
    using ListPieces = std::optional<std::vector<std::string>>;

    static constexpr float kDefaultSensitivity = 7.0f;
    static constexpr float kMinSensitivity = 5.0f;
    static constexpr float kMaxSensitivity = 9.0f;
    static constexpr int kMaxPointSave = 10;
    // Counter ids 0 to 6 of `SetData` / `GetData`.
    static constexpr int kCounterCount = 7;

    // "Sensitivity": camera drag sensitivity, 5 to 9, default 7.
    static void SetSensi(gw::Engine& e, float sen);
    static float GetSensi(gw::Engine& e);

    // "Music" and "Sound": 1 is on; any other stored value reads as off. Default on.
    static void SetMussic(gw::Engine& e, bool Music);
    static bool GetMussic(gw::Engine& e);
    static void SetSfx(gw::Engine& e, bool Sfx);
    static bool GetSfx(gw::Engine& e);

    // "PointSave" and "PointLoadChapter": save points 0 to 10.
    static void SetPointSave(gw::Engine& e, int point);
    static int GetPointSave(gw::Engine& e);
    static void SetPointLoadChapter(gw::Engine& e, int point);
    static int GetPointLoadChapter(gw::Engine& e);
    // "CheckSave": non-zero when a save point inside the chapter has been reached.
    static void SetCheckSave(gw::Engine& e, int point);
    static int GetCheckSave(gw::Engine& e);

    // The item counters: 0 "Congtay", 1 "Sung", 2 "Dan", 3 "HuyHieu", 4 "HoSo", 5 "KeyTu",
    // 6 "KeyDoor". `SetData` adds `index` (which may be negative) to counter `id`; other ids do
    // nothing and read as 0.
    static void SetData(gw::Engine& e, int id, int index);
    static int GetData(gw::Engine& e, int id);
    // Counters 0 to 4 in order. Always true.
    static bool GetData(gw::Engine& e, std::array<int, 5>& data);
    // The key of counter `id`; empty for other ids.
    static std::string_view CounterKey(int id);

    // A new run's inventory: every counter, "CheckSave" and every comma list cleared. Save
    // points, unlock counts and settings stay.
    static void ResetData(gw::Engine& e);
    static void ResetDataRua(gw::Engine& e);
    static void ResetDataBook(gw::Engine& e);

    // Appends `s` and a comma to "DataBook", "DataManhRua", "DataMayDap", "DataDoorMap3",
    // "DataTronVuong".
    static void SetDataBook(gw::Engine& e, std::string_view s);
    static void SetDataRua(gw::Engine& e, std::string_view s);
    static void SetMayDap(gw::Engine& e, std::string_view s);
    static void SetDataDoorMap3(gw::Engine& e, std::string_view s);
    static void SetDataTronVuong(gw::Engine& e, std::string_view s);
    // Appends to "DataKeyCardMap3" the index of every element that is exactly 1, in ascending
    // order; the list is not cleared first.
    static void SetDataKeyCard(gw::Engine& e, std::span<const int> array);
    // Empties "DataKeyCardMap3".
    static void ResetDataKeyCard(gw::Engine& e);

    // The six lists split at every comma; none when the stored text is "". Read the entries with
    // `CommaList::Entries`.
    static ListPieces GetDataBook(gw::Engine& e);
    static ListPieces GetDataRua(gw::Engine& e);
    static ListPieces GetDataMayDap(gw::Engine& e);
    static ListPieces GetDataDoorMap3(gw::Engine& e);
    static ListPieces GetDataTronVuong(gw::Engine& e);
    static ListPieces GetDataKeyCard(gw::Engine& e);
    // The raw stored text of each list; `i` is not used.
    static std::string GetDataBook(gw::Engine& e, int i);
    static std::string GetDataRua(gw::Engine& e, int i);
    static std::string GetDataMayDap(gw::Engine& e, int i);
    static std::string GetDataDoorMap3(gw::Engine& e, int i);
    static std::string GetDataTronVuong(gw::Engine& e, int i);
    static std::string GetDataKeyCard(gw::Engine& e, int i);

    // "Language": the chosen display language. Before any choice, the device's language when it
    // is one of the six, else "English".
    static void SetLanguage(gw::Engine& e, std::string_view lan);
    static std::string GetLanguage(gw::Engine& e);
    // "CheckLanguage": the language popup's index of the chosen language.
    static int SAVE_Languages(gw::Engine& e);

    // "CheckFirstGet": 1 once the interact tutorial is done.
    static void SetFirstGet(gw::Engine& e, int index);
    static int GetFirstGet(gw::Engine& e);

    // "StartGameCheck_" + id: 1 once the chapter-start event of chapter `id` has been sent.
    static void SetStartGame(gw::Engine& e, int id);
    static int GetStartGame(gw::Engine& e, int id);

    // "CountPopup", the reward popups shown since the application started. The first overload
    // counts one more, flushes, and reports the count while it is 10 or less.
    static void SetCountPopup(gw::Engine& e);
    static void SetCountPopup(gw::Engine& e, int index);
    static int GetCountPopup(gw::Engine& e);
    static constexpr int kMaxCountedPopups = 10;

    // "CheckShowRate" and "CheckShowRateFirst".
    static void SetRate(gw::Engine& e, int i);
    static int GetRate(gw::Engine& e);
    static void SetShowRate(gw::Engine& e, int i);
    static int GetShowRate(gw::Engine& e);
};
