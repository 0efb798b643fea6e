#pragma once
// Replays a kept fuzz corpus (a folder of tests/fuzz) through the invariants its fuzzer checks,
// so any compiler's build checks what the fuzzers found, without a fuzzing toolchain.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace gw::fuzz {

struct ReplayResult {
    int inputs = 0;
    // The paths of the inputs that broke an invariant.
    std::vector<std::string> failures;
};

// Every regular file of `dir`, read as bytes and handed to `holdsUp`.
template <class HoldsUp>
ReplayResult ReplayCorpus(const std::filesystem::path& dir, HoldsUp&& holdsUp) {
    ReplayResult r;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string text = bytes.str();
        if (!holdsUp(std::string_view(text))) r.failures.push_back(entry.path().string());
        ++r.inputs;
    }
    return r;
}

}  // namespace gw::fuzz
