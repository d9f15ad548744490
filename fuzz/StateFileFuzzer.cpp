// SPDX-License-Identifier: GPL-3.0-or-later
// The state file's reader: any text gives a state or the one error naming the file, and a
// state read is written back as a text that reads as the same state.

#include "FuzzTarget.h"
#include "core/Errors.h"
#include "core/StateFile.h"

#include <string>

namespace vok::fuzz {
namespace {

void Check(std::string_view text) {
    ProgramState state;
    try {
        state = ParseStateFile(text, "voktimer.state");
    } catch (const ConversionError& error) {
        Require(error.Message() == "'voktimer.state' is not a valid state file",
                "the error names the file");
        return;
    }
    const std::string written = StateFileText(state);
    Require(ParseStateFile(written, "voktimer.state") == state, "the text reads back as the state");
    Require(StateFileText(ParseStateFile(written, "voktimer.state")) == written,
            "writing again changes nothing");
}

} // namespace
} // namespace vok::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vok::fuzz::Check(vok::fuzz::TextOf(data, size));
    return 0;
}
