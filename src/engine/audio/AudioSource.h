#pragma once
// A sound emitter: its own clip (played, paused, resumed, stopped, looped) plus one-shots that
// overlap it. Playback runs in real time, as audio does: pausing the game (time scale 0) does
// not hold a sound. Muting keeps a source playing silently, so unmuting resumes at once.
// Disabling the source stops it; enabling it plays its clip again when `playOnAwake` is set.
// Every play request goes to the engine's `AudioLog`.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace gw {

class AudioSource final : public Component {
    GW_COMPONENT(AudioSource, Component);

  public:
    explicit AudioSource(AudioClipRef clip = nullptr, float volume = 1.0f);

    const AudioClipRef& clip() const { return clip_; }
    // Changing the clip stops what the source played of its own clip.
    void SetClip(AudioClipRef clip);
    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to [0, 1]
    bool mute() const { return mute_; }
    void SetMute(bool m) { mute_ = m; }
    bool loop() const { return loop_; }
    void SetLoop(bool l) { loop_ = l; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool p) { playOnAwake_ = p; }

    // Plays the source's clip from its start (refused, logged, without a clip).
    void Play();
    // Plays `clip` once over whatever plays, at `volumeScale` times the source's volume.
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    void Resume() { UnPause(); }
    // Stops the clip and every one-shot.
    void Stop();

    // Something is audible-or-muted playing: the clip or a one-shot, not paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    float time() const { return time_; }
    int playingOneShots() const { return static_cast<int>(oneShots_.size()); }

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct OneShot {
        AudioClipRef clip;
        float remaining;
    };
    void Record(const AudioClip& clip, float volume, bool oneShot);

    AudioClipRef clip_;
    float volume_;
    bool mute_ = false;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool playing_ = false;  // the clip, paused or not
    bool paused_ = false;
    float time_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace gw
