/*
 * Each accepted SetTrue call shows one shape and advances a shared count, and the call that
 * reaches kSlots switches the animator and retags the content.
 */
#include "puzzles/TuLanh.h"

#include <string>

#include "boot/ConstName.h"
#include "boot/Tag.h"
#include "engine/core/Checked.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/Animator.h"
#include "engine/render/Renderer.h"

void TuLanh::SetTrue(int id) {
    gw::Renderer** mesh = gw::ElementAt(meshTronVuong, id, "TuLanh.meshTronVuong");
    // A shape that has no slot fills nothing.
    if (!mesh) return;
    index += 1;
    // A null entry still counts as filled.
    if (*mesh) (*mesh)->SetEnabled(true);
    // Equality opens the fridge once: a sixth call leaves index at 6 and returns.
    if (index != kSlots) return;
    if (animator) animator->SetInteger(ConstName::Status, kOpen);
    if (SetGame)
        SetTag(*SetGame, Tag::Item);
    else
        gw::Log::Warning("TuLanh: the fridge holds nothing to use");
}
