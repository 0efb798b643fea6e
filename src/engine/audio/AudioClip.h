#pragma once
// A sound: a name and a length. The desktop mixer synthesises the samples from the sound
// definitions in assets/; headless a clip is only what tests and the audio log see. Clips are
// shared assets, held through `AudioClipRef`.

#include <memory>
#include <string>

namespace gw {

struct AudioClip {
    std::string name;
    float length = 0;  // seconds

    static std::shared_ptr<const AudioClip> Create(std::string name, float length) {
        return std::make_shared<const AudioClip>(AudioClip{std::move(name), length});
    }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace gw
