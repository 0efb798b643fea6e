/*
 * Plays the pickup icon's flight as a chain of tweens: enabling the object starts the pop, the end
 * of the pop starts the shrink and the move together, and the end of the move deactivates the
 * object.
 */
#include "ui/KeyUi.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/TweenEngine.h"

void KeyUi::OnEnable() {
    DisPlayKey();
}

void KeyUi::DisPlayKey() {
    auto& tweens = engine().ModuleOrCreate<gw::TweenEngine>();
    gw::Transform& icon = transform();
    // The shrink of the previous flight outlasts it; it must not pull this one's pop back.
    tweens.Kill(icon);
    icon.SetLocalPosition({0, 0, 0});
    icon.SetLocalScale(gw::Vec3(0.5f));
    gameObject().SetActive(true);
    tweens.Scale(icon, kPopScale, kPopTime).OnComplete([this, &tweens, &icon] {
        // Runs alongside the move, 0.8 s against 0.35 s, so 0.45 s of it is left when the icon is
        // hidden.
        tweens.Scale(icon, 1.0f, kShrinkTime);
        if (!target) {
            gw::Log::Warning("KeyUi '{}': no target slot", gameObject().name());
            gameObject().SetActive(false);
            return;
        }
        tweens.Move(icon, target->position(), kFlyTime).OnComplete([this] {
            gameObject().SetActive(false);
        });
    });
}
