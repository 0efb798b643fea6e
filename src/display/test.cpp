/*
 * Reads the target's position once per enabling, so a target that moves later is not followed.
 */
#include "display/test.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NavMeshAgent.h"
#include "engine/Transform.h"

void test::OnEnable() {
    if (!agent || !a) {
        gw::Log::Warning("test on '{}': the agent or the target is not set", gameObject().name());
        return;
    }
    agent->SetDestination(a->position());
}
