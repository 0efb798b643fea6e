/*
 * Keeps named float properties beside a name and a colour. SetFloat creates a property on first
 * use and overwrites it later, while GetFloat logs a warning and returns the caller's fallback for
 * an unknown one.
 */
#include "engine/Material.h"

#include "engine/Log.h"

namespace gw {

Material::Material(std::string name, const Color& color) : name_(std::move(name)), color_(color) {}

void Material::SetFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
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

// Lets a caller test for a property without the warning.
bool Material::HasProperty(std::string_view property) const {
    return floats_.find(property) != floats_.end();
}

}  // namespace gw
