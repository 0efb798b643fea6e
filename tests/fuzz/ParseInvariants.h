#pragma once
// What must hold for any input to the script parser, checked by the fuzzer and by the corpus
// replay test alike: it returns (never throws or crashes), and every command and error it reports
// points at a real line of the input, in order (a macro's commands also at their lines above).

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "headless/ScriptParser.h"

namespace gw::play::fuzz {

// Returns false when an invariant is broken.
inline bool ParseHoldsUp(std::string_view text) {
    const ParseResult r = ParseScript(text, "fuzz.play");
    const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
    int last = 0;
    int lastDefined = 0;
    for (const Command& c : r.script.commands) {
        // The commands of one `use` share its line, in the order of their definition above it.
        if (c.line < last || c.line > lines) return false;
        if (c.line == last && (c.definedAt == 0 || c.definedAt <= lastDefined)) return false;
        if (c.definedAt < 0 || c.definedAt >= c.line) return false;
        if (c.source.find('\n') != std::string::npos) return false;
        if (c.useSource.find('\n') != std::string::npos) return false;
        last = c.line;
        lastDefined = c.definedAt;
    }
    last = 0;
    for (const ParseError& e : r.errors) {
        if (e.line <= last || e.line > lines || e.message.empty()) return false;
        last = e.line;
    }
    // A line is a command, an error or nothing; never two of them.
    for (const ParseError& e : r.errors)
        for (const Command& c : r.script.commands)
            if (c.line == e.line) return false;
    // Each valid line parses the same way on its own.
    for (const Command& c : r.script.commands)
        if (!ParseLine(c.source).ok) return false;
    return true;
}

}  // namespace gw::play::fuzz
