/*
 * Flies a bullet by tween and settles what it strikes. Launch frees it from the gun and sets
 * CheckFire, which lets OnTriggerEnter react; the first accepted contact sets isFireTrue, and
 * later contacts are ignored. FireBullet and FireBullet2 differ in path and in what happens on
 * arrival.
 */
#include "mechanisms/BulletFire.h"

#include <algorithm>

#include "boot/Tag.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "puzzles/MoveItemGame4.h"

float BulletFire::Launch(const gw::Vec3& target) {
    transform().SetParent(nullptr, true);
    CheckFire = true;
    return gw::math::Distance(transform().position(), target);
}

void BulletFire::Grow(float distance) {
    const float s = kGrownScale;
    // The duration is half the flight time: over 20 units at speed 40 the flight takes 0.5 s and
    // the growth 0.25 s.
    engine()
        .ModuleOrCreate<gw::TweenEngine>()
        .Scale(transform(), gw::Vec3{s, s, s}, distance / (2 * speed))
        .SetEase(gw::Ease::Linear);
}

void BulletFire::FireBullet(const gw::Vec3& target) {
    const float d = Launch(target);
    const float time = speed > 0 ? d / speed : 0;
    auto& tweens = engine().ModuleOrCreate<gw::TweenEngine>();
    // Shots below kLongShot fly in an arc and stay active on arrival unless they struck something;
    // longer ones fly straight and are hidden at the end. At exactly kLongShot the path is
    // straight and the bullet stays.
    gw::Tween flight = d < kLongShot ? tweens.Jump(transform(), target, kArcPower, 0, time)
                                     : tweens.Move(transform(), target, time);
    flight.SetEase(gw::Ease::Linear).OnComplete([this, d] {
        if (d > kLongShot) gameObject().SetActive(false);
    });
    Grow(d);
}

void BulletFire::FireBullet2(const gw::Vec3& target) {
    const float d = Launch(target);
    engine()
        .ModuleOrCreate<gw::TweenEngine>()
        .Move(transform(), target, speed > 0 ? d / speed : 0)
        .SetEase(gw::Ease::Linear)
        .OnComplete([this] {
            // A fast bullet can reach its aim point between two physics steps, before its
            // trigger has met what lies there: what it ends inside, it has struck.
            if (!isFireTrue) StrikeWhatIsHere();
            gameObject().SetActive(false);
        });
    Grow(d);
}

void BulletFire::StrikeWhatIsHere() {
    const gw::SphereCollider* own = gameObject().GetComponent<gw::SphereCollider>();
    const gw::Vec3 s = transform().lossyScale();
    // The largest scale axis is used so the query covers the scaled sphere: radius 0.5 with scale
    // (1, 2, 1) gives 1.0. Without a sphere collider it falls back to 0.1.
    const float radius = own ? own->radius() * std::max({s.x, s.y, s.z}) : 0.1f;
    for (gw::Collider* c : gw::Physics::OverlapSphere(engine(), transform().position(), radius,
                                                      gw::LayerMask::Everything())) {
        // OnTriggerEnter sets isFireTrue, so one bullet breaks at most one balloon even when
        // several overlap.
        if (!c || isFireTrue) continue;
        if (HasTag(c->gameObject(), Tag::Ballon)) OnTriggerEnter(*c);
    }
}

void BulletFire::PauseMove() {
    engine().ModuleOrCreate<gw::TweenEngine>().Pause(transform());
}

void BulletFire::OnTriggerEnter(gw::Collider& other) {
    // A bullet still in the gun is carried through the level with the player; it reacts only
    // once it has been fired.
    if (isFireTrue || !CheckFire) return;
    gw::GameObject& struck = other.gameObject();
    const bool balloon = HasTag(struck, Tag::Ballon);
    // Objects with any other tag are ignored and the bullet flies on.
    if (!balloon && !HasTag(struck, Tag::None)) return;
    PauseMove();
    isFireTrue = true;
    transform().SetParent(&struck.transform(), true);
    gameObject().SetActive(false);
    if (!balloon) return;
    // The search includes parents, so the collider that was hit may sit on a child of the object
    // holding MoveItemGame4.
    if (MoveItemGame4* target = struck.GetComponentInParent<MoveItemGame4>())
        target->SetBreak();
    else
        gw::Log::Warning("BulletFire: balloon '{}' has no balloon component", struck.name());
}
