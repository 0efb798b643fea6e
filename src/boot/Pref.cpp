/*
 * Turns typed calls into reads and writes of the engine's key store, with the checks kept in a few
 * shared helpers. Save points pass through ReadPoint and WritePoint, sensitivity through
 * CheckedSensitivity, item counters through CounterKey, and comma lists mostly through
 * AppendToList and ReadList. The store is the shared state, so calls that add to a value read it
 * first and write the result back. ResetData also clears CheckSave, which sends SaveGame::LoadSave
 * to the chapter load point.
 */
#include "boot/Pref.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "boot/CommaList.h"
#include "boot/ConstName.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "services/AnalyticsSet.h"
#include "services/GameServices.h"

namespace {

// The position in this array is the counter id that callers pass, so a new key belongs at the end;
// one put in the middle would shift the ids after it onto other stored counters.
constexpr std::array<std::string_view, Pref::kCounterCount> kCounterKeys = {
    ConstName::Congtay, ConstName::Sung,  ConstName::Dan,    ConstName::HuyHieu,
    ConstName::HoSo,    ConstName::KeyTu, ConstName::KeyDoor};

// Reading can also write: a stored 12 becomes 10 and a stored -1 becomes 0, each with a warning.
int ReadPoint(gw::Engine& e, std::string_view key) {
    const int v = e.prefs().GetInt(key, 0);
    if (v < 0 || v > Pref::kMaxPointSave) {
        const int clamped = std::clamp(v, 0, Pref::kMaxPointSave);
        gw::Log::Warning("Pref: stored {} {} is outside 0..{}; using and storing {}", key, v,
                         Pref::kMaxPointSave, clamped);
        // Stored back, so the damage is mended once and later reads find a valid point.
        e.prefs().SetInt(key, clamped);
        return clamped;
    }
    return v;
}

// A point out of range is clamped, not refused, so the key still changes: 11 is stored as 10.
void WritePoint(gw::Engine& e, std::string_view key, int point) {
    if (point < 0 || point > Pref::kMaxPointSave) {
        const int clamped = std::clamp(point, 0, Pref::kMaxPointSave);
        gw::Log::Warning("Pref: {} {} is outside 0..{}; storing {}", key, point,
                         Pref::kMaxPointSave, clamped);
        point = clamped;
    }
    e.prefs().SetInt(key, point);
}

float CheckedSensitivity(float sen, std::string_view what) {
    // NaN has to be caught first: both range comparisons below are false for it, so it would be
    // returned unchanged.
    if (std::isnan(sen)) {
        gw::Log::Warning("Pref: {} Sensitivity is not a number; using {}", what,
                         Pref::kDefaultSensitivity);
        return Pref::kDefaultSensitivity;
    }
    if (sen < Pref::kMinSensitivity || sen > Pref::kMaxSensitivity) {
        const float clamped = std::clamp(sen, Pref::kMinSensitivity, Pref::kMaxSensitivity);
        gw::Log::Warning("Pref: {} Sensitivity {} is outside {}..{}; using {}", what, sen,
                         Pref::kMinSensitivity, Pref::kMaxSensitivity, clamped);
        return clamped;
    }
    return sen;
}

void AppendToList(gw::Engine& e, std::string_view key, std::string_view entry) {
    const std::string list = e.prefs().GetString(key, "");
    e.prefs().SetString(key, CommaList::Append(list, entry));
}

Pref::ListPieces ReadList(gw::Engine& e, std::string_view key) {
    return CommaList::Pieces(e.prefs().GetString(key, ""));
}

// Gives each chapter its own key, such as StartGameCheck_2 for id 2; the id is not range-checked.
std::string StartGameKey(int id) {
    return fmt::format("{}{}", ConstName::StartGameCheck, id);
}

}  // namespace

void Pref::SetSensi(gw::Engine& e, float sen) {
    e.prefs().SetFloat(ConstName::Sensitivity, CheckedSensitivity(sen, "new"));
}

// Unlike a save point, a bad stored sensitivity is corrected for the caller but left in the store:
// 9.5 reads as 9, with a warning on each read, until SetSensi writes a new value.
float Pref::GetSensi(gw::Engine& e) {
    return CheckedSensitivity(e.prefs().GetFloat(ConstName::Sensitivity, kDefaultSensitivity),
                              "stored");
}

void Pref::SetMussic(gw::Engine& e, bool Music) {
    e.prefs().SetInt(ConstName::Music, Music ? 1 : 0);
}

bool Pref::GetMussic(gw::Engine& e) {
    return e.prefs().GetInt(ConstName::Music, 1) == 1;
}

void Pref::SetSfx(gw::Engine& e, bool Sfx) {
    e.prefs().SetInt(ConstName::Sound, Sfx ? 1 : 0);
}

bool Pref::GetSfx(gw::Engine& e) {
    return e.prefs().GetInt(ConstName::Sound, 1) == 1;
}

void Pref::SetPointSave(gw::Engine& e, int point) {
    WritePoint(e, ConstName::PointSave, point);
}

int Pref::GetPointSave(gw::Engine& e) {
    return ReadPoint(e, ConstName::PointSave);
}

void Pref::SetPointLoadChapter(gw::Engine& e, int point) {
    WritePoint(e, ConstName::PointLoadChapter, point);
}

int Pref::GetPointLoadChapter(gw::Engine& e) {
    return ReadPoint(e, ConstName::PointLoadChapter);
}

// Stored without a range check: LoadSave tests this value for zero and takes the point itself from
// PointSave or PointLoadChapter.
void Pref::SetCheckSave(gw::Engine& e, int point) {
    e.prefs().SetInt(ConstName::CheckSave, point);
}

int Pref::GetCheckSave(gw::Engine& e) {
    return e.prefs().GetInt(ConstName::CheckSave, 0);
}

// The id is checked before the cast, because a negative id cast to size_t would become a huge
// index. SetData and GetData take an empty view to mean an unknown id, so no counter key may be
// empty.
std::string_view Pref::CounterKey(int id) {
    if (id < 0 || id >= kCounterCount) return {};
    return kCounterKeys[static_cast<std::size_t>(id)];
}

void Pref::SetData(gw::Engine& e, int id, int index) {
    const std::string_view key = CounterKey(id);
    if (key.empty()) return;
    // Summed wide and saturated: a damaged store near the int limits must not overflow.
    const std::int64_t sum = std::int64_t{e.prefs().GetInt(key, 0)} + index;
    // With 2147483647 stored and an index of 5, the sum 2147483652 is cut back to 2147483647. Zero
    // is no floor here: 2 with an index of -3 stores -1.
    const auto value = static_cast<int>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    e.prefs().SetInt(key, value);
}

int Pref::GetData(gw::Engine& e, int id) {
    const std::string_view key = CounterKey(id);
    if (key.empty()) return 0;
    return e.prefs().GetInt(key, 0);
}

// The size of the caller's array sets the range: ids 0 to 4 are read, and KeyTu and KeyDoor (5 and
// 6) are left out.
bool Pref::GetData(gw::Engine& e, std::array<int, 5>& data) {
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = GetData(e, static_cast<int>(i));
    return true;
}

void Pref::ResetData(gw::Engine& e) {
    gw::KeyStore& s = e.prefs();
    for (const std::string_view key :
         {ConstName::Congtay, ConstName::HuyHieu, ConstName::Sung, ConstName::HoSo, ConstName::Dan,
          ConstName::KeyTu, ConstName::KeyDoor, ConstName::CheckSave})
        s.SetInt(key, 0);
    // DataBook is cleared here because ResetDataRua covers the other five lists but not this one.
    // A new list key has to be added in one of the two places, or its entries carry over into the
    // next run.
    s.SetString(ConstName::DataBook, "");
    ResetDataRua(e);
}

void Pref::ResetDataRua(gw::Engine& e) {
    for (const std::string_view key :
         {ConstName::DataManhRua, ConstName::DataMayDap, ConstName::DataDoorMap3,
          ConstName::DataTronVuong, ConstName::DataKeyCardMap3})
        e.prefs().SetString(key, "");
}

void Pref::ResetDataBook(gw::Engine& e) {
    e.prefs().SetString(ConstName::DataBook, "");
}

void Pref::SetDataBook(gw::Engine& e, std::string_view s) {
    AppendToList(e, ConstName::DataBook, s);
}

void Pref::SetDataRua(gw::Engine& e, std::string_view s) {
    AppendToList(e, ConstName::DataManhRua, s);
}

void Pref::SetMayDap(gw::Engine& e, std::string_view s) {
    AppendToList(e, ConstName::DataMayDap, s);
}

void Pref::SetDataDoorMap3(gw::Engine& e, std::string_view s) {
    AppendToList(e, ConstName::DataDoorMap3, s);
}

void Pref::SetDataTronVuong(gw::Engine& e, std::string_view s) {
    AppendToList(e, ConstName::DataTronVuong, s);
}

void Pref::SetDataKeyCard(gw::Engine& e, std::span<const int> array) {
    // The list grows in a local copy and is stored once at the end. With "0," stored and an array
    // of 0, 1, 1, the indices 1 and 2 are added, giving "0,1,2,".
    std::string list = e.prefs().GetString(ConstName::DataKeyCardMap3, "");
    for (std::size_t i = 0; i < array.size(); ++i)
        if (array[i] == 1) list = CommaList::Append(list, static_cast<int>(i));
    e.prefs().SetString(ConstName::DataKeyCardMap3, list);
}

void Pref::ResetDataKeyCard(gw::Engine& e) {
    e.prefs().SetString(ConstName::DataKeyCardMap3, "");
}

Pref::ListPieces Pref::GetDataBook(gw::Engine& e) {
    return ReadList(e, ConstName::DataBook);
}
Pref::ListPieces Pref::GetDataRua(gw::Engine& e) {
    return ReadList(e, ConstName::DataManhRua);
}
Pref::ListPieces Pref::GetDataMayDap(gw::Engine& e) {
    return ReadList(e, ConstName::DataMayDap);
}
Pref::ListPieces Pref::GetDataDoorMap3(gw::Engine& e) {
    return ReadList(e, ConstName::DataDoorMap3);
}
Pref::ListPieces Pref::GetDataTronVuong(gw::Engine& e) {
    return ReadList(e, ConstName::DataTronVuong);
}
Pref::ListPieces Pref::GetDataKeyCard(gw::Engine& e) {
    return ReadList(e, ConstName::DataKeyCardMap3);
}

// The unnamed int serves only to pick this overload over the one that returns split pieces; its
// value has no effect on the text returned.
std::string Pref::GetDataBook(gw::Engine& e, int) {
    return e.prefs().GetString(ConstName::DataBook, "");
}
std::string Pref::GetDataRua(gw::Engine& e, int) {
    return e.prefs().GetString(ConstName::DataManhRua, "");
}
std::string Pref::GetDataMayDap(gw::Engine& e, int) {
    return e.prefs().GetString(ConstName::DataMayDap, "");
}
std::string Pref::GetDataDoorMap3(gw::Engine& e, int) {
    return e.prefs().GetString(ConstName::DataDoorMap3, "");
}
std::string Pref::GetDataTronVuong(gw::Engine& e, int) {
    return e.prefs().GetString(ConstName::DataTronVuong, "");
}
std::string Pref::GetDataKeyCard(gw::Engine& e, int) {
    return e.prefs().GetString(ConstName::DataKeyCardMap3, "");
}

void Pref::SetLanguage(gw::Engine& e, std::string_view lan) {
    e.prefs().SetString(ConstName::Language, lan);
}

int Pref::SAVE_Languages(gw::Engine& e) {
    return e.prefs().GetInt(ConstName::CheckLanguage, 0);
}

void Pref::SetFirstGet(gw::Engine& e, int index) {
    e.prefs().SetInt(ConstName::CheckFirstGet, index);
}

int Pref::GetFirstGet(gw::Engine& e) {
    return e.prefs().GetInt(ConstName::CheckFirstGet, 0);
}

void Pref::SetStartGame(gw::Engine& e, int id) {
    e.prefs().SetInt(StartGameKey(id), 1);
}

int Pref::GetStartGame(gw::Engine& e, int id) {
    return e.prefs().GetInt(StartGameKey(id), 0);
}

void Pref::SetCountPopup(gw::Engine& e, int index) {
    e.prefs().SetInt(ConstName::CountPopup, index);
    // The popup count is the one value this class flushes right after writing, in both overloads.
    e.prefs().Flush();
}

int Pref::GetCountPopup(gw::Engine& e) {
    return e.prefs().GetInt(ConstName::CountPopup, 0);
}

void Pref::SetRate(gw::Engine& e, int i) {
    e.prefs().SetInt(ConstName::CheckShowRate, i);
}

int Pref::GetRate(gw::Engine& e) {
    return e.prefs().GetInt(ConstName::CheckShowRate, 0);
}

void Pref::SetShowRate(gw::Engine& e, int i) {
    e.prefs().SetInt(ConstName::CheckShowRateFirst, i);
}

int Pref::GetShowRate(gw::Engine& e) {
    return e.prefs().GetInt(ConstName::CheckShowRateFirst, 0);
}

std::string Pref::GetLanguage(gw::Engine& e) {
    // The device language decides the fallback alone; a stored choice wins over it. A negative
    // display index means the device's language is not offered, and English takes its place.
    const std::string_view device =
        ConstName::ToCountryCode(ServicesOf(e).platform().systemLanguage());
    const std::string_view fallback =
        ConstName::DisplayLanguageIndex(device) >= 0 ? device : ConstName::English;
    return e.prefs().GetString(ConstName::Language, fallback);
}

void Pref::SetCountPopup(gw::Engine& e) {
    const int count = GetCountPopup(e) + 1;
    e.prefs().SetInt(ConstName::CountPopup, count);
    e.prefs().Flush();
    // The count is stored and flushed before it is reported, and it goes on rising past the limit:
    // the tenth popup is reported, the eleventh is counted but not reported.
    if (count <= kMaxCountedPopups) AnalyticsSet::SetPopup(e, count);
}
