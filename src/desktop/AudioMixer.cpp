/*
 * Mixes a list of voices into stereo float buffers that SDL asks for on its own thread. Play
 * appends a voice, Mix advances it and drops it once it has run out, and the other calls find it
 * by id. The list is shared by both threads, so each access to it holds the mutex.
 */
#include "desktop/AudioMixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace gw::desktop {

AudioMixer::~AudioMixer() {
    // The device goes first: closing it ends the callbacks, which use this object's voices and
    // mutex. The subsystem has its own flag because it may have started without a device opening.
    if (device_) SDL_CloseAudioDevice(device_);
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::Open() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("No audio: {}", SDL_GetError());
        return false;
    }
    audioStarted_ = true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioMixer::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Allowing no changes makes SDL convert to the hardware's format itself, so the callback can
    // rely on stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::Warning("No audio output: {}", SDL_GetError());
        return false;
    }
    // SDL opens a device paused; callbacks begin here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioMixer::Callback(void* self, Uint8* stream, int bytes) {
    // A stereo frame is two 4-byte floats, so 8192 bytes make 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    static_cast<AudioMixer*>(self)->Mix(reinterpret_cast<float*>(stream), frames);
}

void AudioMixer::Mix(float* out, int frames) {
    // Voices are added onto the buffer, so it must start silent.
    std::fill(out, out + static_cast<ptrdiff_t>(frames) * 2, 0.0f);
    const std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        // A paused voice keeps its position. The empty check also protects the loop below, which
        // would otherwise wrap to a sample that does not exist.
        if (v.paused || !v.clip || v.clip->samples.empty()) continue;
        const std::vector<float>& s = v.clip->samples;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= s.size()) {
                if (!v.loop) break;
                // Wrapping inside the buffer lets a loop run on without a gap.
                v.position = 0;
            }
            const float x = s[v.position++] * v.volume;
            out[2 * f] += x;
            out[2 * f + 1] += x;
        }
    }
    std::erase_if(voices_, [](const Voice& v) {
        return !v.loop && (!v.clip || v.position >= v.clip->samples.size());
    });
    // A soft limit: many voices at once must not clip harshly.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::tanh(out[i]);
}

// The caller must hold the mutex, and may use the pointer only while holding it: adding or erasing
// voices can move them.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

AudioMixer::VoiceId AudioMixer::Play(std::shared_ptr<const PcmClip> clip, float volume, bool loop) {
    const std::lock_guard lock(mutex_);
    // Ids start at 1 and are not reused, so 0 can mean no voice and the id of a finished voice
    // finds nothing.
    const VoiceId id = next_++;
    voices_.push_back({id, std::move(clip), 0, std::clamp(volume, 0.0f, 1.0f), loop, false});
    return id;
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
    const std::lock_guard lock(mutex_);
    // A one-shot may have ended on the audio thread meanwhile, so a missing id is normal and
    // ignored.
    if (Voice* v = Find(id)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
    const std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->paused = paused;
}

void AudioMixer::Stop(VoiceId id) {
    const std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void AudioMixer::StopAll() {
    const std::lock_guard lock(mutex_);
    voices_.clear();
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    const std::lock_guard lock(mutex_);
    // A paused voice still counts as playing, since it stays in the list.
    return Find(id) != nullptr;
}

int AudioMixer::voiceCount() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

}  // namespace gw::desktop
