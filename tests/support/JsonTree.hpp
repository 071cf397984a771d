#pragma once

#include "core/base/Json.hpp"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// nlohmann's tree, for tests that build or edit a document as a whole and
// for the comparisons that hold the vault's reader and writer to it.
namespace tovrin::json {

using Json = nlohmann::json;

// Syntax errors are dataCorrupted and do not quote the input: nlohmann's own
// messages quote the bytes it read.
inline Json parse(std::string_view text) {
    Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) {
        throw DecodingError(DecodingErrorKind::dataCorrupted, {}, "不是有效的 JSON");
    }
    return json;
}

namespace detail {

inline void writeTree(Writer& writer, const Json& json) {
    switch (json.type()) {
    case Json::value_t::object:
        writer.beginObject();
        for (const auto& [key, value] : json.items()) {
            writer.key(key);
            writeTree(writer, value);
        }
        writer.endObject();
        return;
    case Json::value_t::array:
        writer.beginArray();
        for (const Json& element : json) {
            writeTree(writer, element);
        }
        writer.endArray();
        return;
    case Json::value_t::string:
        writer.string(json.get_ref<const std::string&>());
        return;
    case Json::value_t::boolean:
        writer.boolean(json.get<bool>());
        return;
    case Json::value_t::number_integer:
        writer.integer(json.get<std::int64_t>());
        return;
    case Json::value_t::number_unsigned:
        writer.unsignedInteger(json.get<std::uint64_t>());
        return;
    case Json::value_t::number_float:
        writer.number(json.get<double>());
        return;
    default:
        // null, and what a parsed tree never holds (binary, discarded)
        writer.null();
    }
}

} // namespace detail

// Through the vault's writer, in the vault's form unless told otherwise.
inline std::string write(const Json& json, WriterOptions options = {}) {
    Writer writer(options);
    detail::writeTree(writer, json);
    return writer.take();
}

} // namespace tovrin::json
