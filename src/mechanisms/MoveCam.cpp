#include "mechanisms/MoveCam.h"

#include "engine/core/Log.h"

void MoveCam::OnEnable() {
    // The beast it is pushed toward comes with chapter two's arena.
    if (Rigidbody) gw::Log::Info("MoveCam '{}': no beast in this scene to push toward", name());
}
