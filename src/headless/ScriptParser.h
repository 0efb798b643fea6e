#pragma once
// Parses a playtest script whole: every line is checked before anything runs, and every bad line
// is reported (unknown command, bad number, malformed selector, trailing words). Never throws,
// whatever the input.

#include <iosfwd>
#include <string>
#include <string_view>

#include "headless/Script.h"

namespace gw::play {

// `file` names the script in messages.
ParseResult ParseScript(std::string_view text, std::string file);
// Writes each error as "file:line: source" and its reason on the next line, indented.
void PrintParseErrors(std::ostream& out, std::string_view file, const ParseResult& parsed);

// One line on its own (tests, the fuzzer). Blank and comment lines give an empty result with no
// error; `error` receives the reason of a bad line.
struct LineResult {
    bool empty = false;
    bool ok = false;
    Action action;
    std::string error;
};
LineResult ParseLine(std::string_view line);

}  // namespace gw::play
