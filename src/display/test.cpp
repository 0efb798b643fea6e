/*
 * Reads the target's position once per enabling, so a target that moves later is not followed
 * until the next enabling.
 */
#include "display/test.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

void test::OnEnable() {
    if (!agent || !a) {
        gw::Log::Warning("test on '{}': the agent or the target is not set", gameObject().name());
        return;
    }
    agent->SetDestination(a->position());
}
