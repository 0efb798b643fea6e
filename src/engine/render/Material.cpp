/*
 * Keeps float and integer properties in one float table, which the integer accessors reach through
 * the float ones.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace gw {

Material::Material(std::string name, const Color& color) : name_(std::move(name)), color_(color) {}

void Material::SetFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
    // The lookup compares the string_view directly; a std::string key is built only when the
    // property is new.
    if (it == floats_.end())
        floats_.emplace(std::string(property), value);
    else
        it->second = value;
}

float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = floats_.find(property);
    if (it == floats_.end()) {
        Log::Warning("material '{}' has no property '{}'", name_, property);
        return fallback;
    }
    return it->second;
}

int Material::GetInt(std::string_view property, int fallback) const {
    const float v = GetFloat(property, static_cast<float>(fallback));
    // Stored values come from SetInt or SetFloat; a float outside int range reads as the fallback.
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return fallback;
    // The cast drops the fraction: 2.9 reads as 2, -2.9 as -2. NaN fails both comparisons above,
    // so it has already returned the fallback.
    return static_cast<int>(v);
}

bool Material::HasProperty(std::string_view property) const {
    return floats_.find(property) != floats_.end();
}

}  // namespace gw
