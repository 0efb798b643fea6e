#pragma once
// A material: a name, a main colour and named float properties ("_Metallic", "_Glossiness"...).
// Materials are shared assets: renderers hold them through shared pointers, so changing one
// changes every renderer that uses it, which is what the game's lighting switches rely on.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace gw {

class Material {
  public:
    explicit Material(std::string name = "Material", const Color& color = Color{});

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }

    // Setting a property the material does not have yet adds it.
    void SetFloat(std::string_view property, float value);
    // The property's value, or `fallback` (logged) when it is absent.
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    bool HasProperty(std::string_view property) const;
    // Integer properties (stencil comparisons, blend modes) share the float table, so a value
    // set as one reads back as the other.
    void SetInt(std::string_view property, int value) {
        SetFloat(property, static_cast<float>(value));
    }
    int GetInt(std::string_view property, int fallback = 0) const;

  private:
    std::string name_;
    Color color_;
    std::map<std::string, float, std::less<>> floats_;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace gw
