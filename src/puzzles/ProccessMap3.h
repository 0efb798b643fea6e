#pragma once
// Chapter three's laboratory: the turtle pieces (carried one at a time, laid into the press
// machines and pressed into the tank), the five shapes that go into the fridge, the finale that
// follows the drone's press on the win button (smoke, shaking, lights out, the alarm, the
// turtle's release), and the restore of all of it from the stored lists. The scene's one instance
// is `ProccessMap3::Instance`.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace gw {
class AudioSource;
class GameObject;
class Light;
class Transform;
}  // namespace gw

class MayDap;
class Rua2Dau;
class TuLanh;

class ProccessMap3 : public gw::Behaviour {
    GW_COMPONENT(ProccessMap3, gw::Behaviour);

  public:
    static constexpr int kPieces = 6;
    static constexpr int kShapes = 5;
    // The piece that brings out the key cards, and the one that relights the laboratory.
    static constexpr int kPieceCards = 4;
    static constexpr int kPieceLight = 1;

    static ProccessMap3* Instance;

    // A turtle piece is carried (`IsRua` is set and cleared with it).
    bool IsGet = false;
    // Per piece number, how often it was picked up (or restored).
    std::array<int, kPieces> ManhRuas{};
    bool IsRua = false;
    // The carried piece's number.
    int id = -1;
    // The piece models that appear in the press machines, by piece number.
    std::vector<gw::GameObject*> ManhRuasObject;
    // Per shape, how often it was picked up (or restored).
    std::array<int, kShapes> TronVuong{};
    // The entries last read from "DataManhRua" and "DataMayDap".
    std::vector<std::string> s;
    std::vector<std::string> sMayDap;
    // The press machines, by machine number.
    std::vector<MayDap*> Maydaps;
    // The shapes lying about, by shape.
    std::vector<gw::GameObject*> TronVuongObject;
    // The laboratory lights; [2] and [3] flash in the finale.
    std::vector<gw::Light*> Lights;
    gw::GameObject* LightMain = nullptr;
    // [0] the ambient colour while the lights are out, [1] during the alarm.
    std::vector<gw::Color> colorsEnv;
    // What shakes when the water fills up.
    gw::Transform* Tru = nullptr;
    // Plays the warning loop.
    gw::AudioSource* aus = nullptr;
    gw::GameObject* Water = nullptr;
    TuLanh* tuLanh = nullptr;
    // Brought out when piece 4 is picked up.
    gw::GameObject* Cards = nullptr;
    // The last shape picked up or restored.
    int Id = -1;
    Rua2Dau* rua = nullptr;
    // The upper floor, switched on by its floor trigger.
    gw::GameObject* Tang2 = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Takes piece `index` unless one is carried already.
    bool SetData(int index);
    // Drops the carried piece: true (and both flags cleared) if one was carried.
    bool GetRua();
    // Shows piece model `id` inside `parent` (a press machine).
    void GetManhRua(int id, gw::Transform* parent);
    // Hides piece model `id` after 0.5 s.
    gw::Sequence SetOff(int id);
    // Counts shape `index` as held.
    void SetTronVuong(int index);
    // Shape `index` was picked up exactly once.
    bool GetTronVuong(int index) const;

    // The restore: pieces, machines and shapes from the stored lists.
    void GetDataRua();
    void GetDataMayDap();
    void GetDataTronVuong();

    // The finale, 0.8 s a step: smoke, the shake, lights out, the alarm, the turtle.
    gw::Sequence SetLightWarring();
    void SetStartRua();
    // The shake of `Tru` alone.
    void Rung();
    // The warning loop on or off (only with sound on).
    void SetAudio(bool status);
    // The reward: the last shape picked up goes into the fridge.
    void SetUpNow();

  private:
    // What picking up piece `index` brings with it (the key cards, the light).
    void PieceEffects(int index);
};
