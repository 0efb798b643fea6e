#include "engine/core/Scene.h"
#include "scenes/Chapter1Level.h"
#include "scenes/Chapter2Level.h"
#include "scenes/Chapter3Level.h"
#include "scenes/GameSceneBuilders.h"
#include "scenes/GameSceneCore.h"
#include "scenes/PopUpOffers.h"

// The game scene: the shared pieces with the restore, which activates the stored chapter's
// holder and copies that chapter's template under the chapter root. The chapters' objects that
// the holders refer to are added under their holders, and then the popups their objects offer.
void BuildPlayingScene(gw::Scene& scene) {
    const GameSceneCore core = BuildGameSceneCore(scene, GameSceneOptions{});
    BuildChapter1Level(scene, core);
    BuildChapter2Level(scene, core);
    BuildChapter3Level(scene, core);
    PlacePopUpOffers(core);
}
