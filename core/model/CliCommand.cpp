#include "core/model/CliCommand.hpp"

#include <cstdint>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace tovrin {
namespace {

enum class Quoting { none, doubleQuotes, singleQuotes };

// Characters a POSIX shell acts on outside quotes.
bool isShellSpecial(UChar32 c) {
    switch (c) {
    case '"':
    case '\'':
    case '`':
    case '\\':
    case '$':
    case '&':
    case ';':
    case '|':
    case '<':
    case '>':
    case '(':
    case ')':
    case '*':
    case '?':
    case '[':
    case '{':
        return true;
    default:
        return false;
    }
}

Quoting quotingFor(std::string_view reference) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(reference.data());
    const auto length = static_cast<std::int32_t>(reference.size());
    Quoting quoting = Quoting::none;
    for (std::int32_t offset = 0; offset < length;) {
        UChar32 c;
        U8_NEXT(bytes, offset, length, c);
        // An interactive shell expands "!" from its history even inside
        // double quotes, and control characters (or bytes that are no UTF-8
        // at all) are safest kept literal: only single quotes stop everything.
        if (c < 0 || c == '!' || u_charType(c) == U_CONTROL_CHAR) {
            return Quoting::singleQuotes;
        }
        if (u_isUWhiteSpace(c) || isShellSpecial(c)) {
            quoting = Quoting::doubleQuotes;
        }
    }
    return quoting;
}

std::string doubleQuoted(std::string_view reference) {
    std::string word = "\"";
    for (char c : reference) {
        if (c == '\\' || c == '"' || c == '$' || c == '`') {
            word += '\\';
        }
        word += c;
    }
    word += '"';
    return word;
}

std::string singleQuoted(std::string_view reference) {
    std::string word = "'";
    for (char c : reference) {
        if (c == '\'') {
            word += "'\\''";
        } else {
            word += c;
        }
    }
    word += '\'';
    return word;
}

} // namespace

std::string cliCommand(std::string_view reference) {
    std::string line = "tovrin get ";
    switch (quotingFor(reference)) {
    case Quoting::none:
        line += reference;
        break;
    case Quoting::doubleQuotes:
        line += doubleQuoted(reference);
        break;
    case Quoting::singleQuotes:
        line += singleQuoted(reference);
        break;
    }
    return line;
}

} // namespace tovrin
