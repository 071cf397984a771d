#pragma once

#include "core/base/Wipe.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace tovrin::json {

struct WriterOptions {
    // Below 0: compact. Otherwise one member or element per line, indented by
    // this many spaces a level, with ": " after keys.
    int indent = -1;
    bool escapeSlashes = true;
};

// Writes JSON text straight into one string: strings keep their UTF-8 and
// escape only '"', '\\' and control characters (\b \f \n \r \t by name, the
// rest as \u00xx), ill-formed UTF-8 becomes U+FFFD, and doubles take their
// shortest round-trip digits ("0.1", "1.0", "1e+20"). Optionally "/" is
// written as "\/" as well.
//
// The caller orders the calls as the document reads; the writer only adds
// the separators and, when indenting, the line breaks.
//
// The text may hold secrets (the vault is written through here): each time
// the output grows, the buffer it leaves is wiped, and so is what is left when
// the writer goes.
class Writer {
public:
    explicit Writer(WriterOptions options = {}) : options_(options) {}
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void null();
    void boolean(bool value);
    void integer(std::int64_t value);
    void unsignedInteger(std::uint64_t value);
    // Not finite: null.
    void number(double value);
    void string(std::string_view value);

    void beginObject();
    // The key of the next value.
    void key(std::string_view key);
    void endObject();
    void beginArray();
    void endArray();

    std::string take() { return std::move(out_); }
    // Whether a string was not UTF-8 and went out repaired: the text then
    // reads back as something else than was written.
    bool repaired() const { return repaired_; }

private:
    void put(std::string_view text) { appendWiping(out_, text); }
    void put(char c) {
        if (out_.size() == out_.capacity()) {
            reserveWiping(out_, 1);
        }
        out_.push_back(c);
    }
    void indent();
    // Before every value and key: a comma after a sibling, and the line break.
    void separate();
    void close(char bracket);
    void quoted(std::string_view text);
    // From the first byte of 0x80 or more; returns where ASCII starts again.
    const char* nonAscii(const char* at, const char* end);

    std::string out_;
    WriterOptions options_;
    int depth_ = 0;
    bool empty_ = true;
    bool afterKey_ = false;
    bool repaired_ = false;
};

} // namespace tovrin::json
