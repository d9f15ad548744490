// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a fuzz target once on every seed, as libFuzzer does before it starts fuzzing, for builds
// without libFuzzer: the arguments name seed files or folders of them. A broken invariant or a
// sanitizer report ends the run.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> SeedFiles(int argc, char** argv) {
    std::vector<std::filesystem::path> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path named(argv[i]);
        if (!std::filesystem::is_directory(named)) {
            seeds.push_back(named);
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(named)) {
            seeds.push_back(entry.path());
        }
    }
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::filesystem::path> seeds = SeedFiles(argc, argv);
    if (seeds.empty()) {
        std::fprintf(stderr, "no seeds to replay\n");
        return 1;
    }
    for (const auto& seed : seeds) {
        std::ifstream in(seed, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", seed.c_str());
            return 1;
        }
        // One byte more than the seed, so that an empty seed still has an address.
        std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        bytes.push_back(0);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size() - 1);
    }
    std::printf("%zu seeds replayed\n", seeds.size());
    return 0;
}
