/*
 * Builds JSON text in one growing string, out_, from a sequence of calls. Each value or key first
 * passes through separate(), which settles the comma and line break owed, and then reaches the
 * output through put(). Three members carry the state from call to call: depth_ for the
 * indentation, empty_ for whether the current container has anything in it yet, and afterKey_ for
 * a value that continues its key's line. The order of calls is not checked, so each begin needs
 * its matching end, and each value in an object its key.
 */
#include "core/base/JsonWriter.hpp"

#include "core/base/JsonBytes.hpp"
#include "core/base/Wipe.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace tovrin::json {
namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// ASCII that is copied as it stands; '/' is decided apart.
constexpr bool isPlain(unsigned char byte) {
    // 0x7F counts as plain, since only bytes below 0x20 are taken as control characters here.
    return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\' && byte != '/';
}

// Must not accept a word holding a byte that isPlain() refuses, because quoted() copies an
// accepted word without looking further. Refusing too much only costs time: the byte loop then
// decides.
bool isPlainWord(std::uint64_t word) {
    return !bytes::hasControlOrNonAscii(word) && !bytes::hasByte(word, '"') &&
           !bytes::hasByte(word, '\\') && !bytes::hasByte(word, '/');
}

// The view points into the caller's buffer. The longest 64-bit values take 20 characters, sign
// included, so the conversion cannot run out of room.
template <class Integer> std::string_view integerText(char (&buffer)[24], Integer value) {
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return {buffer, static_cast<std::size_t>(end - buffer)};
}

// The exponent of a number in exponential form: a sign always, two digits
// at least ("1e+20", "1.5e-05").
char* appendExponent(char* at, int exponent) {
    *at++ = exponent < 0 ? '-' : '+';
    const auto magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    if (magnitude < 10) {
        *at++ = '0';
    }
    // A double's decimal exponent has at most three digits (5e-324), so four characters are
    // enough.
    return std::to_chars(at, at + 4, magnitude).ptr;
}

// The shortest digits that read back as the same double (std::to_chars), laid
// out as the vault's files always had them: plain notation while the decimal
// point falls within fifteen digits before or three zeros after the digits'
// start, with ".0" after a whole number; exponential notation otherwise.
// Zero is "0.0" or "-0.0". `buffer` holds at least 32 characters.
std::size_t doubleText(char* buffer, double value) {
    char* at = buffer;
    // The sign bit is tested rather than value < 0, which is false for -0.0 and would lose its
    // sign.
    if (std::signbit(value)) {
        *at++ = '-';
        value = -value;
    }
    if (value == 0) {
        std::memcpy(at, "0.0", 3);
        return static_cast<std::size_t>(at + 3 - buffer);
    }
    char scientific[32];
    const char* end = std::to_chars(scientific, scientific + sizeof scientific, value,
                                    std::chars_format::scientific)
                          .ptr;
    // d[.ddd]e(+|-)xx: the digits, and where the decimal point goes.
    const char* mark = std::find(static_cast<const char*>(scientific), end, 'e');
    char digits[20];
    int count = 0;
    for (const char* c = scientific; c != mark; ++c) {
        if (*c != '.') {
            digits[count++] = *c;
        }
    }
    int exponent = 0;
    // std::from_chars accepts no leading '+', so reading starts after the sign, which is applied
    // separately.
    std::from_chars(mark + 2, end, exponent);
    if (mark[1] == '-') {
        exponent = -exponent;
    }
    // How many digits stand before the decimal point; zero or less means that many zeros follow
    // "0.". 1.2345e+02 gives 3 and becomes "123.45"; 1.5e-04 gives -3 and becomes "0.00015".
    const int point = exponent + 1;
    constexpr int mostBeforePoint = 15;
    constexpr int leastPoint = -3;
    // A whole number: 1.2e+03 has the digits "12" and point 4, so two zeros are filled in for
    // "1200.0". 1e+14 is the largest power of ten still written plainly; 1e+15 has point 16 and
    // stays exponential.
    if (count <= point && point <= mostBeforePoint) {
        at = std::copy_n(digits, count, at);
        at = std::fill_n(at, point - count, '0');
        at = std::copy_n(".0", 2, at);
    } else if (0 < point && point <= mostBeforePoint) {
        at = std::copy_n(digits, point, at);
        *at++ = '.';
        at = std::copy_n(digits + point, count - point, at);
    } else if (leastPoint <= point && point <= 0) {
        at = std::copy_n("0.", 2, at);
        at = std::fill_n(at, -point, '0');
        at = std::copy_n(digits, count, at);
    } else {
        *at++ = digits[0];
        if (count > 1) {
            *at++ = '.';
            at = std::copy_n(digits + 1, count - 1, at);
        }
        *at++ = 'e';
        at = appendExponent(at, point - 1);
    }
    return static_cast<std::size_t>(at - buffer);
}

} // namespace

Writer::~Writer() {
    // A document abandoned half way (an encoding that threw) holds secrets too.
    wipe(out_);
}

void Writer::indent() {
    const auto count = static_cast<std::size_t>(depth_ * options_.indent);
    // Room is made first so that append() does not reallocate by itself and free the old buffer
    // unwiped.
    reserveWiping(out_, count);
    out_.append(count, ' ');
}

void Writer::separate() {
    // The key has already placed the comma and line break, so its value only clears the flag.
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
    // Lowered before indenting, so the bracket lines up with the line that opened the container.
    // An empty container skips the break and stays "{}" or "[]".
    --depth_;
    if (!empty_ && options_.indent >= 0) {
        put('\n');
        indent();
    }
    put(bracket);
    // The enclosing container now holds at least this one, so its next element needs a comma.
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
    put(std::string_view(buffer, doubleText(buffer, value)));
}

void Writer::string(std::string_view value) {
    separate();
    quoted(value);
}

void Writer::beginObject() {
    // Runs before depth_ and empty_ change, because the bracket is itself an element of the
    // enclosing container.
    separate();
    put('{');
    ++depth_;
    empty_ = true;
}

void Writer::key(std::string_view key) {
    separate();
    quoted(key);
    put(options_.indent >= 0 ? ": " : ":");
    // Set last, since the separate() above would otherwise consume it.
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
        // Needs eight bytes left, so the load stays inside the text. The byte loop below takes the
        // tail, or finds the exact byte that stopped a word.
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
    // Stays in the loop over neighbouring non-ASCII characters, so such text does not go back
    // through the word test for each one. One replacement character stands for the whole length
    // reported for an ill-formed sequence.
    while (at != end && static_cast<unsigned char>(*at) >= 0x80) {
        const auto sequence = bytes::utf8Sequence(reinterpret_cast<const unsigned char*>(at),
                                                  static_cast<std::size_t>(end - at));
        if (sequence.wellFormed) {
            put(std::string_view(at, sequence.length));
        } else {
            put(replacementCharacter);
            repaired_ = true;
        }
        at += sequence.length;
    }
    return at;
}

} // namespace tovrin::json
