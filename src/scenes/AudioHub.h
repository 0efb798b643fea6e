#pragma once
// The audio hub: the two sources and every shared clip. The boot scene builds it and it lives
// for the whole run.

namespace gw {
class Scene;
}

class AudioManagers;

AudioManagers& BuildAudioManagers(gw::Scene& scene);

// The run's hub, built in `scene` when the scene was started without the boot scene (the
// sandbox under tests and --scene), so its sounds are asked for as in a real run.
AudioManagers& EnsureAudioManagers(gw::Scene& scene);
