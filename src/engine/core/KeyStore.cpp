#include "engine/core/KeyStore.h"

namespace gw {

// Anchors the interface's vtable in one translation unit.
KeyStore::~KeyStore() = default;

}  // namespace gw
