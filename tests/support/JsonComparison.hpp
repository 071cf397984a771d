#pragma once

#include "support/JsonTree.hpp"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <optional>
#include <string>

// Our JSON reader and writer beside nlohmann's, for the tests and the fuzz
// target that hold them to the same bytes.
namespace tovrin::testing {

namespace detail {

inline std::string describeNumber(char kind, std::uint64_t bits) {
    char text[32];
    std::snprintf(text, sizeof text, "%c%llx", kind, static_cast<unsigned long long>(bits));
    return text;
}

inline std::string describeString(std::string_view text) {
    return "s" + std::to_string(text.size()) + ":" + std::string(text);
}

} // namespace detail

// A rendering of a parsed value that tells signed, unsigned and floating
// numbers apart, and -0.0 from 0.0, which nlohmann's == does not.
inline std::string describe(const json::Json& json) {
    switch (json.type()) {
    case json::Json::value_t::object: {
        std::string text = "{";
        for (const auto& [key, value] : json.items()) {
            text += detail::describeString(key) + "=" + describe(value) + ",";
        }
        return text + "}";
    }
    case json::Json::value_t::array: {
        std::string text = "[";
        for (const json::Json& element : json) {
            text += describe(element) + ",";
        }
        return text + "]";
    }
    case json::Json::value_t::string:
        return detail::describeString(json.get_ref<const std::string&>());
    case json::Json::value_t::boolean:
        return json.get<bool>() ? "true" : "false";
    case json::Json::value_t::number_integer:
        // "-0" is a signed zero to nlohmann and an unsigned one to the
        // vault's reader: the same integer either way.
        if (json.get<std::int64_t>() == 0) {
            return detail::describeNumber('u', 0);
        }
        return detail::describeNumber('i', static_cast<std::uint64_t>(json.get<std::int64_t>()));
    case json::Json::value_t::number_unsigned:
        return detail::describeNumber('u', json.get<std::uint64_t>());
    case json::Json::value_t::number_float:
        return detail::describeNumber('f', std::bit_cast<std::uint64_t>(json.get<double>()));
    default:
        return "null";
    }
}

inline std::string describe(const json::Document& document, json::Document::Index node) {
    using Type = json::Document::Type;
    switch (document.type(node)) {
    case Type::object: {
        std::string text = "{";
        for (const auto& [key, value] : document.members(node)) {
            text += detail::describeString(key) + "=" + describe(document, value) + ",";
        }
        return text + "}";
    }
    case Type::array: {
        std::string text = "[";
        for (json::Document::Index element = document.first(node); element != document.end(node);
             element = document.next(element)) {
            text += describe(document, element) + ",";
        }
        return text + "]";
    }
    case Type::string:
        return detail::describeString(document.string(node));
    case Type::boolean:
        return document.boolean(node) ? "true" : "false";
    case Type::integer:
        return detail::describeNumber('i', static_cast<std::uint64_t>(document.integer(node)));
    case Type::unsignedInteger:
        return detail::describeNumber('u', document.unsignedInteger(node));
    case Type::floating:
        return detail::describeNumber('f', std::bit_cast<std::uint64_t>(document.number(node)));
    default:
        return "null";
    }
}

// The value of `text` as each parser reads it; nothing where it is refused.
inline std::optional<std::string> readByDocument(std::string_view text) {
    try {
        const json::Document document = json::Document::parse(text);
        return describe(document, document.root());
    } catch (const json::DecodingError&) {
        return std::nullopt;
    }
}

inline std::optional<std::string> readByNlohmann(std::string_view text) {
    const json::Json tree = json::Json::parse(text.begin(), text.end(), nullptr, false);
    if (tree.is_discarded()) {
        return std::nullopt;
    }
    return describe(tree);
}

// What the vault's reader should make of the text: what nlohmann makes of
// it, but for the two places where nlohmann takes more than RFC 8259 and the
// reader does not: a NUL byte (nlohmann ends the text there) and nesting
// deeper than Document::maxDepth.
inline std::optional<std::string> readAsTheVaultShould(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            at += c == '\\' ? 1 : 0;
            inString = c != '"';
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    if (deepest > json::Document::maxDepth) {
        return std::nullopt;
    }
    return readByNlohmann(text);
}

// nlohmann's dump() with error_handler_t::replace, and "/" then written as
// "\/" when compact: what the vault's writer wrote before it wrote itself.
inline std::string nlohmannText(const json::Json& json, int indent = -1) {
    const std::string dumped = json.dump(indent, ' ', false, json::Json::error_handler_t::replace);
    if (indent >= 0) {
        return dumped;
    }
    std::string text;
    for (const char c : dumped) {
        text += c == '/' ? std::string("\\/") : std::string(1, c);
    }
    return text;
}

} // namespace tovrin::testing
