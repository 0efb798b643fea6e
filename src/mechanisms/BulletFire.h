#pragma once
// A bullet of the guns (tag "Bullet", a trigger for the targets). Fired, it leaves the gun and
// flies to the aimed point, growing as it goes; a bullet that flew less than 100 units stays
// where it landed. It reacts to what it meets only once fired, and once it has struck something
// it ignores everything else.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/motion/TweenEngine.h"

class BulletFire : public gw::Behaviour {
    GW_COMPONENT(BulletFire, gw::Behaviour);

  public:
    static constexpr float kLongShot = 100.0f;
    static constexpr float kArcPower = 0.5f;
    static constexpr float kGrownScale = 20.0f;

    // Units per second.
    float speed = 25.0f;
    // The bullet has been fired.
    bool CheckFire = false;
    bool CheckMiniGame4 = false;
    // The bullet has struck something.
    bool isFireTrue = false;

    void OnTriggerEnter(gw::Collider& other) override;

    // The shooting stage's flight: an arc for a near point, a straight line for a far one.
    void FireBullet(const gw::Vec3& target);
    // The gallery's flight: a straight line, gone at the end.
    void FireBullet2(const gw::Vec3& target);
    // Pauses the bullet's flight and growth.
    void PauseMove();

  private:
    float Launch(const gw::Vec3& target);
    // Strikes a balloon the bullet is inside (a trigger meeting it may not have come yet).
    void StrikeWhatIsHere();
    void Grow(float distance);
};
