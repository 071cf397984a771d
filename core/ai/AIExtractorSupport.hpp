#pragma once

#include "core/ai/AIExtractorError.hpp"
#include "core/base/Json.hpp"

#include <string>

// Helpers the AI client's sources share; not part of its interface.
namespace tovrin::AIExtractor::support {

// Decodes the model's JSON; anything that does not decode is reported with
// the cleaned text, which is what the user needs to see.
template <class T> T decodeReply(const std::string& cleaned) {
    try {
        return json::decodeDocument<T>(cleaned);
    } catch (const json::DecodingError&) {
        throw AIExtractorError::invalidJSON(cleaned);
    }
}

} // namespace tovrin::AIExtractor::support
