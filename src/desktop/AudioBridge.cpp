#include "desktop/AudioBridge.h"

#include <unordered_set>

#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace gw::desktop {

void AudioBridge::Sync(Engine& engine) {
    const std::vector<AudioSource*> sources = engine.FindObjectsOfType<AudioSource>(true);
    const std::unordered_set<const AudioSource*> alive(sources.begin(), sources.end());

    // New play requests since the last sync, oldest first.
    if (const AudioLog* log = engine.GetModule<AudioLog>()) {
        const auto& plays = log->plays();
        // Walk back to the last play already handled. A deque keeps its elements in place as
        // it grows at the back and drops at the front, so that play is known by its address.
        auto it = plays.end();
        while (it != plays.begin() && static_cast<const void*>(&*std::prev(it)) != lastSeen_) --it;
        for (; it != plays.end(); ++it) {
            const AudioPlay& p = *it;
            if (!alive.count(p.source)) continue;  // the source went within the frame
            auto clip = sounds_.Get(p.clip);
            if (p.oneShot) {
                if (!p.muted && p.volume > 0) mixer_.Play(clip, p.volume, false);
                continue;
            }
            // The source's own clip starts over: whatever it played before stops.
            SourceVoice& v = voices_[p.source];
            if (v.voice) mixer_.Stop(v.voice);
            v.voice = mixer_.Play(clip, p.muted ? 0 : p.volume, p.loop);
        }
        lastSeen_ = plays.empty() ? nullptr : &plays.back();
    }

    // Follow each source's state.
    for (auto it = voices_.begin(); it != voices_.end();) {
        const AudioSource* s = it->first;
        SourceVoice& v = it->second;
        const bool exists = alive.count(s) > 0;
        const bool sounding =
            exists && s->isActiveAndEnabled() && s->clip() && (s->isPlaying() || s->isPaused());
        if (!sounding || !mixer_.IsPlaying(v.voice)) {
            if (v.voice) mixer_.Stop(v.voice);
            it = voices_.erase(it);
            continue;
        }
        mixer_.SetPaused(v.voice, s->isPaused());
        mixer_.SetVolume(v.voice, s->mute() ? 0 : s->volume());
        ++it;
    }
}

void AudioBridge::StopAll() {
    for (auto& [source, v] : voices_)
        if (v.voice) mixer_.Stop(v.voice);
    voices_.clear();
}

}  // namespace gw::desktop
