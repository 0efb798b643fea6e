#pragma once
// The restore of the game scene: reads the stored save point, places the player there,
// activates the chapter, copies the chapter's template under the chapter root, restores the
// chapter's saved state and shows the matching mission. It runs once per load of the scene, and
// before the level controller, the HUD and the interaction handlers start, so that they see the
// keys as the restore leaves them.

#include <vector>

#include "engine/core/Component.h"

namespace gw {
class GameObject;
class Transform;
}  // namespace gw

class Btn_OpenDoor;
class OpenDoor;
class ProccessPlayer;
class ProccessSheriff;

class SaveGame : public gw::Behaviour {
    GW_COMPONENT(SaveGame, gw::Behaviour);

  public:
    static constexpr int kSavePoints = 11;

    static SaveGame* instance;

    // The save point being restored.
    int Point = 0;
    // The player's root object, placed at the save point.
    gw::Transform* Player = nullptr;
    // Element 0 is chapter one's first door button.
    std::vector<Btn_OpenDoor*> btn_OpenDoors;
    // Chapter objects the restore hides (elements 0 to 4 are used).
    std::vector<gw::GameObject*> SetObjects;
    // The player's position for each save point 0 to 10.
    std::vector<gw::Transform*> PointSavesPlayer;
    ProccessPlayer* player = nullptr;
    std::vector<::OpenDoor*> OpenDoors;
    gw::GameObject* DieuKhien = nullptr;
    gw::GameObject* CardKey = nullptr;
    ProccessSheriff* sheriff = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The restore; run once when the scene starts.
    void LoadSave();
    // The in-place revive at save point 1.
    void SetSavePlayer();
    // Hides `SetObjects[0]` to `SetObjects[index]`, skipping empty elements.
    void SetActive(int index);

  private:
    void RestorePoint();
    // Copies chapter template `n` under the chapter root.
    void CopyTemplate(int n);
    void ActivateMap(int chapter);
    void ShowMission(int id);
    void SetAddress(int address);
    // Unlocks the drone: remote control and drone held, drone button and icon shown.
    void SetSave2();
    void SetSave1();
    void SetSave5();
    void SetMap3(int address);
};
