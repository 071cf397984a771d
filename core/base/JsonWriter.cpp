#include "core/base/JsonWriter.hpp"

#include "core/base/JsonBytes.hpp"
#include "core/base/Wipe.hpp"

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

template <class Integer> std::string_view integerText(char (&buffer)[24], Integer value) {
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return {buffer, static_cast<std::size_t>(end - buffer)};
}

} // namespace

Writer::~Writer() {
    // A document abandoned half way (an encoding that threw) holds secrets too.
    wipe(out_);
}

void Writer::indent() {
    const auto count = static_cast<std::size_t>(depth_ * options_.indent);
    reserveWiping(out_, count);
    out_.append(count, ' ');
}

void Writer::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!empty_) {
        put(',');
    }
    empty_ = false;
    if (options_.indent >= 0 && depth_ > 0) {
        put('\n');
        indent();
    }
}

void Writer::close(char bracket) {
    --depth_;
    if (!empty_ && options_.indent >= 0) {
        put('\n');
        indent();
    }
    put(bracket);
    empty_ = false;
}

void Writer::null() {
    separate();
    put("null");
}

void Writer::boolean(bool value) {
    separate();
    put(value ? "true" : "false");
}

void Writer::integer(std::int64_t value) {
    separate();
    char buffer[24];
    put(integerText(buffer, value));
}

void Writer::unsignedInteger(std::uint64_t value) {
    separate();
    char buffer[24];
    put(integerText(buffer, value));
}

void Writer::number(double value) {
    separate();
    if (!std::isfinite(value)) {
        put("null");
        return;
    }
    char buffer[64];
    const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    put(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void Writer::string(std::string_view value) {
    separate();
    quoted(value);
}

void Writer::beginObject() {
    separate();
    put('{');
    ++depth_;
    empty_ = true;
}

void Writer::key(std::string_view key) {
    separate();
    quoted(key);
    put(options_.indent >= 0 ? ": " : ":");
    afterKey_ = true;
}

void Writer::endObject() {
    close('}');
}

void Writer::beginArray() {
    separate();
    put('[');
    ++depth_;
    empty_ = true;
}

void Writer::endArray() {
    close(']');
}

void Writer::quoted(std::string_view text) {
    put('"');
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
        put(std::string_view(run, static_cast<std::size_t>(at - run)));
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
            put("\\\"");
            break;
        case '\\':
            put("\\\\");
            break;
        case '/':
            put(options_.escapeSlashes ? "\\/" : "/");
            break;
        case '\b':
            put("\\b");
            break;
        case '\f':
            put("\\f");
            break;
        case '\n':
            put("\\n");
            break;
        case '\r':
            put("\\r");
            break;
        case '\t':
            put("\\t");
            break;
        default: {
            constexpr char hex[] = "0123456789abcdef";
            const char escaped[] = {'\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 0xF]};
            put(std::string_view(escaped, sizeof escaped));
        }
        }
    }
    put('"');
}

const char* Writer::nonAscii(const char* at, const char* end) {
    while (at != end && static_cast<unsigned char>(*at) >= 0x80) {
        const auto sequence = bytes::utf8Sequence(reinterpret_cast<const unsigned char*>(at),
                                                  static_cast<std::size_t>(end - at));
        if (sequence.wellFormed) {
            put(std::string_view(at, sequence.length));
        } else {
            put(replacementCharacter);
        }
        at += sequence.length;
    }
    return at;
}

} // namespace tovrin::json
