#include "boot/SaveGame.h"

#include "engine/Checked.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

SaveGame* SaveGame::instance = nullptr;

SaveGame::SaveGame() {
    SetReceivesFrameHooks(false);
}

void SaveGame::Awake() {
    instance = this;
}

void SaveGame::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SaveGame::SetActive(int index) {
    for (int i = 0; i <= index; ++i) {
        gw::GameObject** obj = gw::ElementAt(SetObjects, i, "SaveGame.SetObjects");
        if (!obj) return;
        if (*obj) (*obj)->SetActive(false);
    }
}
