#include "core/base/JsonWriter.hpp"

#include "core/base/JsonBytes.hpp"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace tovrin::json {
namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// ASCII that is copied as it stands; '/' is decided apart.
constexpr bool isPlain(unsigned char byte) {
    return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\' && byte != '/';
}

bool isPlainWord(std::uint64_t word) {
    return !bytes::hasControlOrNonAscii(word) && !bytes::hasByte(word, '"') &&
           !bytes::hasByte(word, '\\') && !bytes::hasByte(word, '/');
}

template <class Integer> void appendInteger(std::string& out, Integer value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

} // namespace

void Writer::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!empty_) {
        out_ += ',';
    }
    empty_ = false;
    if (options_.indent >= 0 && depth_ > 0) {
        out_ += '\n';
        out_.append(static_cast<std::size_t>(depth_ * options_.indent), ' ');
    }
}

void Writer::close(char bracket) {
    --depth_;
    if (!empty_ && options_.indent >= 0) {
        out_ += '\n';
        out_.append(static_cast<std::size_t>(depth_ * options_.indent), ' ');
    }
    out_ += bracket;
    empty_ = false;
}

void Writer::null() {
    separate();
    out_ += "null";
}

void Writer::boolean(bool value) {
    separate();
    out_ += value ? "true" : "false";
}

void Writer::integer(std::int64_t value) {
    separate();
    appendInteger(out_, value);
}

void Writer::unsignedInteger(std::uint64_t value) {
    separate();
    appendInteger(out_, value);
}

void Writer::number(double value) {
    separate();
    if (!std::isfinite(value)) {
        out_ += "null";
        return;
    }
    char buffer[64];
    out_.append(buffer, nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value));
}

void Writer::string(std::string_view value) {
    separate();
    quoted(value);
}

void Writer::beginObject() {
    separate();
    out_ += '{';
    ++depth_;
    empty_ = true;
}

void Writer::key(std::string_view key) {
    separate();
    quoted(key);
    out_ += options_.indent >= 0 ? ": " : ":";
    afterKey_ = true;
}

void Writer::endObject() {
    close('}');
}

void Writer::beginArray() {
    separate();
    out_ += '[';
    ++depth_;
    empty_ = true;
}

void Writer::endArray() {
    close(']');
}

void Writer::quoted(std::string_view text) {
    out_ += '"';
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end) {
        const char* const run = at;
        while (end - at >= 8 && isPlainWord(bytes::load8(at))) {
            at += 8;
        }
        while (at != end && isPlain(static_cast<unsigned char>(*at))) {
            ++at;
        }
        out_.append(run, at);
        if (at == end) {
            break;
        }
        const auto byte = static_cast<unsigned char>(*at);
        if (byte >= 0x80) {
            at = nonAscii(at, end);
            continue;
        }
        ++at;
        switch (byte) {
        case '"':
            out_ += "\\\"";
            break;
        case '\\':
            out_ += "\\\\";
            break;
        case '/':
            out_ += options_.escapeSlashes ? "\\/" : "/";
            break;
        case '\b':
            out_ += "\\b";
            break;
        case '\f':
            out_ += "\\f";
            break;
        case '\n':
            out_ += "\\n";
            break;
        case '\r':
            out_ += "\\r";
            break;
        case '\t':
            out_ += "\\t";
            break;
        default: {
            constexpr char hex[] = "0123456789abcdef";
            const char escaped[] = {'\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 0xF]};
            out_.append(escaped, sizeof escaped);
        }
        }
    }
    out_ += '"';
}

const char* Writer::nonAscii(const char* at, const char* end) {
    while (at != end && static_cast<unsigned char>(*at) >= 0x80) {
        const auto sequence = bytes::utf8Sequence(reinterpret_cast<const unsigned char*>(at),
                                                  static_cast<std::size_t>(end - at));
        if (sequence.wellFormed) {
            out_.append(at, sequence.length);
        } else {
            out_ += replacementCharacter;
        }
        at += sequence.length;
    }
    return at;
}

} // namespace tovrin::json
