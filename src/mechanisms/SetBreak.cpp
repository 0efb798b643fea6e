/*
 * Plays the break sound, then frees each piece and throws it with a random sideways force.
 */
#include "mechanisms/SetBreak.h"

#include "audio/AudioManagers.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

void SetBreak::SetBreakGame() {
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->Kinhvo, 1);
    gw::Random& random = engine().random();
    for (gw::Rigidbody* piece : bodys) {
        if (!piece) continue;
        // Must come before AddForce, since a kinematic body does not respond to forces.
        piece->SetIsKinematic(false);
        const float x = static_cast<float>(random.Range(-500, 500));
        const float z = static_cast<float>(random.Range(-500, 500));
        piece->AddForce({x, 200.0f, z});
    }
}
