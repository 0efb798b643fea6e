/*
 * Models playback with timers: the source's own clip counts elapsed seconds up, each one-shot
 * counts its remaining seconds down, and Update moves both by the unscaled frame time. Play and
 * PlayOneShot start a timer and log the request. One pause flag holds the clip and the one-shots
 * together.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioLog.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace gw {

AudioSource::AudioSource(AudioClipRef clip, float volume)
    : clip_(std::move(clip)), volume_(std::clamp(volume, 0.0f, 1.0f)) {}

void AudioSource::SetClip(AudioClipRef clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    // One-shots and the pause flag are left as they are.
    playing_ = false;
    time_ = 0;
}

void AudioSource::SetVolume(float v) {
    // NaN would pass through clamp unchanged, so non-finite values become silence first.
    volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

void AudioSource::Record(const AudioClip& clip, float volume, bool oneShot) {
    AudioPlay p;
    p.clip = clip.name;
    p.object = gameObject().name();
    p.source = this;
    p.volume = volume;
    p.muted = mute_;
    p.oneShot = oneShot;
    p.loop = !oneShot && loop_;
    engine().ModuleOrCreate<AudioLog>().Record(std::move(p));
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning("audio source '{}' has no clip to play", gameObject().name());
        return;
    }
    playing_ = true;
    // Clearing the shared flag also lets paused one-shots run on.
    paused_ = false;
    time_ = 0;
    Record(*clip_, volume_, false);
}

void AudioSource::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
    if (!clip) {
        Log::Warning("audio source '{}' was given no clip to play once", gameObject().name());
        return;
    }
    // The scale has no upper limit: volume 0.5 with scale 3 is recorded as 1.5.
    const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    // On a paused source the one-shot waits, since the pause flag is not cleared here.
    oneShots_.push_back({clip, std::max(0.0f, clip->length)});
    Record(*clip, volume_ * scale, true);
}

void AudioSource::Pause() {
    // Pausing an idle source does nothing, so a one-shot started later is not held back.
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

void AudioSource::Update() {
    if (paused_) return;
    const float dt = engine().time().unscaledDeltaTime;
    if (playing_) {
        time_ += dt;
        const float length = clip_ ? clip_->length : 0.0f;
        if (time_ >= length) {
            if (loop_ && length > 0) {
                // Keeps the overshoot so the loop stays in step: with length 2, a time of 2.2
                // becomes 0.2. The length check above avoids a division by zero.
                time_ = std::fmod(time_, length);
            } else {
                playing_ = false;
                time_ = 0;
            }
        }
    }
    for (OneShot& s : oneShots_) s.remaining -= dt;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.remaining <= 0; });
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace gw
