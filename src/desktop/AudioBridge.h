#pragma once
// Plays the engine's audio sources through the mixer. Each frame it takes the plays the game
// asked for (from the engine's audio log: a source's own clip, or a one-shot over it) and then
// follows every source's state: paused, stopped, disabled, muted, volume and loop. It keeps only
// the mixer's voice ids; the sources stay the one truth of what should sound.
//
// Music and sound settings reach the mixer the way the game applies them: it mutes its music
// and effects sources from the stored settings, and a muted source is silent here.

#include <unordered_map>

#include "desktop/AudioMixer.h"
#include "desktop/ClipSynth.h"

namespace gw {
class AudioSource;
class Engine;
}  // namespace gw

namespace gw::desktop {

class AudioBridge {
  public:
    AudioBridge(AudioMixer& mixer, SoundBank& sounds) : mixer_(mixer), sounds_(sounds) {}

    // After each engine frame.
    void Sync(Engine& engine);
    // Silences everything (the window closing).
    void StopAll();

    int trackedSources() const { return static_cast<int>(voices_.size()); }

  private:
    struct SourceVoice {
        AudioMixer::VoiceId voice = 0;
    };
    AudioMixer& mixer_;
    SoundBank& sounds_;
    std::unordered_map<const AudioSource*, SourceVoice> voices_;
    const void* lastSeen_ = nullptr;  // the newest audio-log entry already played
};

}  // namespace gw::desktop
