/*
 * Reaches the chapter holders through the entered map controller; without one, each answer is
 * null.
 */
#include "level/GameContext.h"

#include "level/MapController.h"

Map1* GameContext::map1() const {
    return maps_ ? maps_->Map1 : nullptr;
}

Map2* GameContext::map2() const {
    return maps_ ? maps_->Map2 : nullptr;
}

Map3* GameContext::map3() const {
    return maps_ ? maps_->Map3 : nullptr;
}
