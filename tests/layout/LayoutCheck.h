#pragma once
// What a player would find wrong with the interface on the screen now: an element meant to be
// seen that lies outside the screen, two buttons a pointer can reach that overlap, and a text that
// does not fit its box in the size and language it is shown in. Texts are measured with the
// desktop window's own layout (the font's advance widths and kerning through FreeType, the same
// fitting the window draws with), so what passes here is what a player reads.

#include <string>
#include <vector>

namespace gw {
class Engine;
namespace desktop {
class GlyphAtlas;
}
}  // namespace gw

namespace layoutcheck {

// One line per fault, naming the element by its path. Without an atlas, texts are not measured.
std::vector<std::string> Check(gw::Engine& engine, gw::desktop::GlyphAtlas* atlas);

}  // namespace layoutcheck
