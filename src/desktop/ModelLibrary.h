#pragma once
// The desktop's models of the things in the levels, kept as data in assets/models/ (the format
// is in docs/models.md): a palette of named colours, one file per model made of a few primitive
// parts, and the rules that say which object is drawn with which model. Nothing of the game's
// state lives here, and only the desktop window reads these files: a headless run never does.
//
// Loading never fails: a file, a part, a colour or a rule that does not make sense is logged and
// skipped, and an object without a model is drawn as its plain shape.

#include <glm/mat4x4.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/render/MeshShape.h"

namespace gw::desktop {

// Where a part's colour comes from.
struct PartColour {
    enum class Source {
        Palette,  // the palette colour itself
        Own,      // the object's own colour (the game recolours it), else the palette colour
        Ramp,     // the ramp's colour at the object's number (key-card colours, book numbers)
    };
    Source source = Source::Palette;
    Color colour{1, 1, 1, 1};  // the palette colour, or the fallback of the others
    int slot = 0;              // Own: the renderer's material slot to take
    std::vector<Color> ramp;   // Ramp: the colours, taken at number modulo their count
};

struct ModelPart {
    ShapeKind kind = ShapeKind::Box;
    // The part's box in the model's space: translate(at) * rotate(euler) * scale(size / extent).
    glm::mat4 local{1.0f};
    PartColour colour;
    bool emissive = false;
    // A digit instead of one shape: the object's number in seven boxes laid in the part's box,
    // read from its +Z side.
    bool digit = false;
};

struct Model {
    std::string name;
    std::vector<ModelPart> parts;
    // An object thinner across X than across Z gets the model turned a quarter about Y, so that
    // a model drawn thin along Z (a door, a panel) lies along the object's thin side.
    bool turnToThinSide = false;
};

// What a rule can tell about an object: read from the scene by the gatherer.
struct ObjectFacts {
    std::string_view name;
    std::string_view parentName;
    std::string_view tag;
    ShapeRole role = ShapeRole::Scenery;
    ShapeKind shape = ShapeKind::Box;
    std::optional<std::string_view> item;  // the interactable's kind ("Card", "Sung", ...)
    // The numbers an object carries, by the name a rule asks for them with ("Number",
    // "IdCard", "ManhRua", "TronVuong", "card").
    std::map<std::string, int, std::less<>> numbers;
};

// The first number written in a name ("Book_h2_a" 2, "TuSachs[4]" 4), or none.
std::optional<int> FirstNumberIn(std::string_view name);

// A name pattern: `*` stands for any run of characters, everything else for itself.
bool NameMatches(std::string_view pattern, std::string_view name);

// One rule of the binding: every condition given must hold.
struct ModelRule {
    std::optional<std::string> item, name, parent, tag;
    std::optional<ShapeRole> role;
    std::optional<ShapeKind> shape;
    // The object must carry this number (a card door's panel carries its "card").
    std::optional<std::string> needs;
    const Model* model = nullptr;
    // Where the object's number comes from: "name" or "parent" (the first number in it), or
    // one of the facts' numbers; `numberAdd` is added to it.
    std::string number;
    int numberAdd = 0;
};

// A model chosen for an object, with the number its digits and ramps show.
struct ModelChoice {
    const Model* model = nullptr;
    std::optional<int> number;
};

class ModelLibrary {
  public:
    // Reads `dir`: palette.json, bindings.json and every *.model.json (the model's name is the
    // file's, without the ending).
    static ModelLibrary Load(const std::filesystem::path& dir);
    // The same from texts: the palette, the models by name and the bindings.
    static ModelLibrary FromJson(const nlohmann::json& palette,
                                 const std::map<std::string, nlohmann::json>& models,
                                 const nlohmann::json& bindings);

    ModelLibrary() = default;
    ModelLibrary(ModelLibrary&&) noexcept = default;
    ModelLibrary& operator=(ModelLibrary&&) noexcept = default;
    ModelLibrary(const ModelLibrary&) = delete;
    ModelLibrary& operator=(const ModelLibrary&) = delete;

    const Model* Find(std::string_view name) const;
    // The first rule that holds for the object; none when no rule does.
    ModelChoice Choose(const ObjectFacts& facts) const;

    std::size_t modelCount() const { return models_.size(); }
    std::size_t ruleCount() const { return rules_.size(); }
    std::vector<std::string> modelNames() const;
    // The palette's colour of that name.
    std::optional<Color> PaletteColour(std::string_view name) const;

  private:
    std::map<std::string, std::unique_ptr<Model>, std::less<>> models_;
    std::map<std::string, Color, std::less<>> palette_;
    std::map<std::string, std::vector<Color>, std::less<>> ramps_;
    std::vector<ModelRule> rules_;
};

// A part's colour for an object with that number and, for an own colour, the colour the object
// has in the part's slot (none when it has none).
Color ResolvePartColour(const PartColour& colour, std::optional<int> number,
                        const std::optional<Color>& own);

// The turn a model takes on an object of this scale (identity, or the quarter turn about Y).
glm::mat4 ModelTurn(const Model& model, Vec3 objectScale);

// The seven-segment boxes of a digit (0 to 9) in a unit box centred on the origin, read from the
// +Z side (the reader's right is -X there); a number outside 0..9 shows its last digit.
std::vector<glm::mat4> DigitSegments(int number);

}  // namespace gw::desktop
