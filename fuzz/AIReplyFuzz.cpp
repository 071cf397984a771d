#include "core/ai/AIExtractor.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Arbitrary model replies through the reply cleaner and the filter reply
// reader: nothing but invalidJSON may come out.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    (void)tovrin::AIExtractor::cleanJSONText(reply);
    try {
        (void)tovrin::AIExtractor::parseFilterReply(reply, true, tovrin::EmailFilterMode::allow);
    } catch (const tovrin::AIExtractorError& error) {
        if (error.kind() != tovrin::AIExtractorError::Kind::invalidJSON) {
            __builtin_trap();
        }
        (void)error.description();
    }
    return 0;
}
