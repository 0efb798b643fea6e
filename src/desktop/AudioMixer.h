#pragma once
// The SDL2 audio output: voices playing synthesised clips, each with a volume, a loop flag and
// a pause, mixed on SDL's audio thread. The main thread changes voices through this class only
// (under a lock held for a few instructions), so the audio thread never sees a half-made change.
// Without an audio device (a server, a test machine) the mixer stays closed and every call is a
// harmless no-op.

#include <SDL2/SDL_audio.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "desktop/ClipSynth.h"

namespace gw::desktop {

class AudioMixer {
  public:
    using VoiceId = std::uint64_t;

    AudioMixer() = default;
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Opens the default output; false (logged) when there is none.
    bool Open();
    bool isOpen() const { return device_ != 0; }

    VoiceId Play(std::shared_ptr<const PcmClip> clip, float volume, bool loop);
    void SetVolume(VoiceId v, float volume);
    void SetPaused(VoiceId v, bool paused);
    void Stop(VoiceId v);
    void StopAll();
    // Whether the voice still has something to play (a finished one-shot is gone).
    bool IsPlaying(VoiceId v) const;
    int voiceCount() const;

    // Mixes `frames` stereo frames into `out` (what the audio thread calls; tests call it too).
    void Mix(float* out, int frames);

  private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const PcmClip> clip;
        size_t position = 0;
        float volume = 1;
        bool loop = false;
        bool paused = false;
    };
    static void Callback(void* self, Uint8* stream, int bytes);
    Voice* Find(VoiceId v);
    const Voice* Find(VoiceId v) const;

    SDL_AudioDeviceID device_ = 0;
    bool audioStarted_ = false;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace gw::desktop
