/*
 * Runs the gallery's shared clock: SetStart sets the balloons going, then sends them all the same
 * random change until StopMiniGame4 ends it.
 */
#include "puzzles/ProccessMiniGame4.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/motion/PathFollower.h"
#include "puzzles/MoveItemGame4.h"

gw::Sequence ProccessMiniGame4::SetStart() {
    IsMove = true;
    for (MoveItemGame4* balloon : moveItemGame4s)
        if (balloon) balloon->SetStart();
    while (IsMove) {
        co_await gw::WaitForSeconds(kChangeEvery);
        // Checked again because IsMove may have been cleared during the wait.
        if (!IsMove) break;
        // The upper bound is excluded.
        id = engine().random().Range(0, 4);
        for (MoveItemGame4* balloon : moveItemGame4s)
            if (balloon) balloon->SetReve(id);
    }
}

void ProccessMiniGame4::StopMiniGame4() {
    IsMove = false;
    StopAllSequences();
    for (MoveItemGame4* balloon : moveItemGame4s)
        if (balloon) balloon->SetPause();
}
