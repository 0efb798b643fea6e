// The level controller's side of chapter one's shooting stage: the hits and the bullet stock.

#include "engine/core/GameObject.h"
#include "level/GameContext.h"
#include "level/GameController.h"
#include "level/LevelHud.h"
#include "level/Map1.h"

void GameController::SetFire() {
    chapter1.Hit();
}

void GameController::SetDataBullet(int index) {
    if (!chapter1.AddBullets(index)) return;
    if (LevelHud* ui = Hud()) ui->SetData(data);
}

void GameController::SetX2Dan() {
    SetData(kBullets);
    if (Map1* map = GameContext::Of(engine()).map1()) map->GetX1Dan();
}
