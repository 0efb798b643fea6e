#include "level/GameController.h"

#include <algorithm>
#include <numeric>

#include "engine/CameraBrain.h"
#include "engine/Checked.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TweenEngine.h"

GameController* GameController::ins = nullptr;

GameController::GameController() = default;

void GameController::Awake() {
    ins = this;
    if (!CameraBrain) CameraBrain = engine().GetModule<gw::CameraBrain>();
}

void GameController::OnDestroy() {
    if (ins == this) ins = nullptr;
}

void GameController::Run(gw::Sequence seq) {
    if (!gameObject().activeInHierarchy()) {
        gw::Log::Warning("GameController: inactive, a timed step is skipped");
        return;
    }
    StartSequence(std::move(seq));
}

bool GameController::CheckDataFinish() {
    const bool full = std::none_of(data.begin(), data.end(), [](int v) { return v == 0; });
    if (full) CheckTime = true;
    return full;
}

void GameController::SetCard(int id) {
    if (int* c = gw::ElementAt(card, id, "GameController.card")) *c += 1;
}

int GameController::GetCard() const {
    return std::accumulate(card.begin(), card.end(), 0);
}

gw::GameObject* GameController::Camera(int id, const char* what) const {
    gw::GameObject* const* cam = gw::ElementAt(cameras, id, what);
    if (!cam) return nullptr;
    if (!*cam) gw::Log::Warning("GameController: camera {} is not set", id);
    return *cam;
}

void GameController::SetCam(int id1, int id2) {
    if (gw::GameObject* from = Camera(id1, "GameController.cameras")) from->SetActive(false);
    if (gw::GameObject* to = Camera(id2, "GameController.cameras")) to->SetActive(true);
}

gw::Sequence GameController::ProccessCam(int id1, int id2, float time) {
    co_await gw::WaitForSeconds(time);
    SetCam(id1, id2);
}

gw::Sequence GameController::BlendCamera(float time, float flex) {
    co_await gw::WaitForSeconds(time);
    if (CameraBrain)
        CameraBrain->defaultBlendTime = flex;
    else
        gw::Log::Warning("GameController: no camera brain, blend time {} not set", flex);
}

gw::Sequence GameController::SnackCamera() {
    co_await gw::WaitForSeconds(1);
    if (gw::GameObject* cam = Camera(15, "GameController.cameras")) {
        engine()
            .ModuleOrCreate<gw::TweenEngine>()
            .ShakePosition(cam->transform(), 2.0f, 2.0f, 10, 90.0f, false, true)
            .SetEase(gw::Ease::InOutSine);
    }
}

void GameController::SetMaterialMap3(bool status) {
    for (const gw::MaterialRef& m : materials)
        if (m) m->SetFloat("_Metallic", status ? 0.0f : 1.0f);
}
