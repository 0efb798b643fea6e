/*
 * Gives an item its card colour at the start, chosen from mats by IdCard, and later lets its body
 * fall with a sound.
 */
#include "mechanisms/Items.h"

#include <algorithm>

#include "audio/AudioManagers.h"
#include "engine/core/Checked.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"

namespace gw {

Items::Items(gw::IdItem kind) : Items() {
    IdItem = kind;
}

void Items::Start() {
    if (!meshCard) return;
    const MaterialRef* m = ElementAt(mats, IdCard, "Items.mats");
    if (!m) return;
    // Slot 0 shows the colour, the other slots stay empty.
    std::vector<MaterialRef> list{*m};
    // The list matches the mesh's slot count but keeps at least one entry, so resizing cannot drop
    // the colour.
    list.resize(std::max<size_t>(meshCard->materials().size(), 1));
    meshCard->SetMaterials(std::move(list));
}

void Items::SetBody() {
    if (!Rigidbody) return;
    Rigidbody->SetIsKinematic(false);
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->CurrentBook, 1);
}

}  // namespace gw
