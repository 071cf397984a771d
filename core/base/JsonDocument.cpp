#include "core/base/JsonDocument.hpp"

#include "core/base/Json.hpp"
#include "core/base/JsonBytes.hpp"
#include "core/base/Wipe.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace tovrin::json {
namespace {

[[noreturn]] void notJson() {
    throw DecodingError(DecodingErrorKind::dataCorrupted, {}, "不是有效的 JSON");
}

bool isPlainWord(std::uint64_t word) {
    return !bytes::hasControlOrNonAscii(word) && !bytes::hasByte(word, '"') &&
           !bytes::hasByte(word, '\\');
}

constexpr bool isPlain(unsigned char byte) {
    return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// nlohmann reads doubles with strtod after putting the locale's decimal
// point in place of '.'; strtod_l in the "C" locale reads them the same
// whatever the process's locale (a Qt application takes the user's, which
// may write "1,5").
double parseDouble(const char* begin, const char* end) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char small[64];
    std::string large;
    const auto length = static_cast<std::size_t>(end - begin);
    const char* terminated = small;
    if (length < sizeof small) {
        std::copy(begin, end, small);
        small[length] = '\0';
    } else {
        large.assign(begin, end);
        terminated = large.c_str();
    }
    return strtod_l(terminated, nullptr, cLocale);
}

} // namespace

class Document::Parser {
public:
    Parser(std::string_view text, Document& document)
        : document_(document), at_(text.data()), end_(text.data() + text.size()) {}

    void run();

private:
    struct Frame {
        std::size_t start; // of the container's children in pending_
        bool object;
    };

    void skipWhitespace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) {
            ++at_;
        }
    }
    void open(bool object);
    void close();
    void key();
    void scalar();
    void literal(std::string_view word, Node node);
    void number();
    void string();
    void escape();
    std::uint32_t hexQuad();
    void appendUtf8(std::uint32_t codePoint);
    void sortMembers(std::size_t start);

    Document& document_;
    const char* at_;
    const char* const end_;
    // Values whose container is still open, in text order.
    std::vector<Node> pending_;
    std::vector<Frame> frames_;
};

void Document::Parser::run() {
    // nlohmann skips a byte order mark, only as the very first bytes.
    if (at_ != end_ && static_cast<unsigned char>(*at_) == 0xEF) {
        if (end_ - at_ < 3 || static_cast<unsigned char>(at_[1]) != 0xBB ||
            static_cast<unsigned char>(at_[2]) != 0xBF) {
            notJson();
        }
        at_ += 3;
    }
    for (;;) {
        // A value is due.
        skipWhitespace();
        if (at_ == end_) {
            notJson();
        }
        if (*at_ == '{' || *at_ == '[') {
            const bool object = *at_++ == '{';
            open(object);
            skipWhitespace();
            if (at_ == end_ || *at_ != (object ? '}' : ']')) {
                if (object) {
                    key();
                }
                continue;
            }
            ++at_;
            close();
        } else {
            scalar();
        }
        // A value is complete: a comma, the end of its container or, at the
        // top, the end of the text follows.
        for (;;) {
            skipWhitespace();
            if (frames_.empty()) {
                // nlohmann takes a NUL byte for the end of the text.
                if (at_ != end_ && *at_ != '\0') {
                    notJson();
                }
                document_.nodes_.push_back(pending_.back());
                document_.root_ = static_cast<Index>(document_.nodes_.size() - 1);
                return;
            }
            if (at_ == end_) {
                notJson();
            }
            const char next = *at_++;
            const bool object = frames_.back().object;
            if (next == ',') {
                if (object) {
                    skipWhitespace();
                    key();
                }
                break;
            }
            if (next != (object ? '}' : ']')) {
                notJson();
            }
            close();
        }
    }
}

void Document::Parser::open(bool object) {
    frames_.push_back({pending_.size(), object});
}

void Document::Parser::close() {
    const Frame frame = frames_.back();
    frames_.pop_back();
    if (frame.object) {
        sortMembers(frame.start);
    }
    std::vector<Node>& nodes = document_.nodes_;
    const std::size_t children = pending_.size() - frame.start;
    Node container{};
    container.type = frame.object ? Type::object : Type::array;
    container.size = static_cast<std::uint32_t>(frame.object ? children / 2 : children);
    container.at = nodes.size();
    nodes.insert(nodes.end(), pending_.begin() + static_cast<std::ptrdiff_t>(frame.start),
                 pending_.end());
    pending_.resize(frame.start);
    pending_.push_back(container);
}

void Document::Parser::sortMembers(std::size_t start) {
    const auto keyAt = [this](std::size_t position) {
        return document_.characters(pending_[position]);
    };
    const std::size_t end = pending_.size();
    bool ascending = true;
    for (std::size_t position = start + 2; position < end && ascending; position += 2) {
        ascending = keyAt(position - 2) < keyAt(position);
    }
    if (ascending) {
        return;
    }
    // Not written by us (ours are sorted): order the members, and of equal
    // keys keep the last, as nlohmann does.
    struct Member {
        Node key, value;
    };
    std::vector<Member> members;
    members.reserve((end - start) / 2);
    for (std::size_t position = start; position < end; position += 2) {
        members.push_back({pending_[position], pending_[position + 1]});
    }
    std::stable_sort(members.begin(), members.end(), [this](const Member& a, const Member& b) {
        return document_.characters(a.key) < document_.characters(b.key);
    });
    pending_.resize(start);
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i + 1 < members.size() &&
            document_.characters(members[i].key) == document_.characters(members[i + 1].key)) {
            continue;
        }
        pending_.push_back(members[i].key);
        pending_.push_back(members[i].value);
    }
}

void Document::Parser::key() {
    if (at_ == end_ || *at_ != '"') {
        notJson();
    }
    string();
    skipWhitespace();
    if (at_ == end_ || *at_ != ':') {
        notJson();
    }
    ++at_;
}

void Document::Parser::scalar() {
    Node node{};
    switch (*at_) {
    case '"':
        string();
        return;
    case 't':
        node.type = Type::boolean;
        node.boolean = true;
        literal("true", node);
        return;
    case 'f':
        node.type = Type::boolean;
        node.boolean = false;
        literal("false", node);
        return;
    case 'n':
        node.type = Type::null;
        literal("null", node);
        return;
    default:
        number();
    }
}

void Document::Parser::literal(std::string_view word, Node node) {
    if (static_cast<std::size_t>(end_ - at_) < word.size() ||
        std::string_view(at_, word.size()) != word) {
        notJson();
    }
    at_ += word.size();
    pending_.push_back(node);
}

void Document::Parser::number() {
    const char* const begin = at_;
    const bool negative = *at_ == '-';
    if (negative) {
        ++at_;
    }
    if (at_ == end_ || !isDigit(*at_)) {
        notJson();
    }
    if (*at_++ != '0') {
        while (at_ != end_ && isDigit(*at_)) {
            ++at_;
        }
    }
    bool integral = true;
    if (at_ != end_ && *at_ == '.') {
        integral = false;
        if (++at_ == end_ || !isDigit(*at_)) {
            notJson();
        }
        while (at_ != end_ && isDigit(*at_)) {
            ++at_;
        }
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
        integral = false;
        if (++at_ != end_ && (*at_ == '+' || *at_ == '-')) {
            ++at_;
        }
        if (at_ == end_ || !isDigit(*at_)) {
            notJson();
        }
        while (at_ != end_ && isDigit(*at_)) {
            ++at_;
        }
    }
    Node node{};
    if (integral) {
        // Beyond 64 bits an integer is read as a double, as nlohmann does.
        if (negative) {
            node.type = Type::integer;
            if (std::from_chars(begin, at_, node.integer).ec == std::errc()) {
                pending_.push_back(node);
                return;
            }
        } else {
            node.type = Type::unsignedInteger;
            if (std::from_chars(begin, at_, node.unsignedInteger).ec == std::errc()) {
                pending_.push_back(node);
                return;
            }
        }
    }
    node.type = Type::floating;
    node.floating = parseDouble(begin, at_);
    if (!std::isfinite(node.floating)) {
        notJson();
    }
    pending_.push_back(node);
}

void Document::Parser::string() {
    ++at_; // the opening quote
    const char* run = at_;
    std::string& unescaped = document_.unescaped_;
    std::size_t escapedFrom = std::string::npos;
    Node node{};
    node.type = Type::string;
    for (;;) {
        while (end_ - at_ >= 8 && isPlainWord(bytes::load8(at_))) {
            at_ += 8;
        }
        while (at_ != end_ && isPlain(static_cast<unsigned char>(*at_))) {
            ++at_;
        }
        if (at_ == end_) {
            notJson();
        }
        const auto byte = static_cast<unsigned char>(*at_);
        if (byte == '"') {
            if (escapedFrom == std::string::npos) {
                node.at = static_cast<std::uint64_t>(run - document_.text_.data());
                node.size = static_cast<std::uint32_t>(at_ - run);
            } else {
                unescaped.append(run, at_);
                node.unescaped = true;
                node.at = escapedFrom;
                node.size = static_cast<std::uint32_t>(unescaped.size() - escapedFrom);
            }
            ++at_;
            pending_.push_back(node);
            return;
        }
        if (byte == '\\') {
            if (escapedFrom == std::string::npos) {
                if (unescaped.capacity() < document_.text_.size()) {
                    // Unescaped strings are never longer than the text, so
                    // this buffer never moves: a move would leave the
                    // strings read so far (secrets among them) in freed
                    // memory.
                    unescaped.reserve(document_.text_.size());
                }
                escapedFrom = unescaped.size();
            }
            unescaped.append(run, at_);
            ++at_;
            escape();
            run = at_;
            continue;
        }
        if (byte < 0x80) {
            notJson(); // a control character
        }
        const auto sequence = bytes::utf8Sequence(reinterpret_cast<const unsigned char*>(at_),
                                                  static_cast<std::size_t>(end_ - at_));
        if (!sequence.wellFormed) {
            notJson();
        }
        at_ += sequence.length;
    }
}

void Document::Parser::escape() {
    if (at_ == end_) {
        notJson();
    }
    std::string& out = document_.unescaped_;
    switch (*at_++) {
    case '"':
        out += '"';
        return;
    case '\\':
        out += '\\';
        return;
    case '/':
        out += '/';
        return;
    case 'b':
        out += '\b';
        return;
    case 'f':
        out += '\f';
        return;
    case 'n':
        out += '\n';
        return;
    case 'r':
        out += '\r';
        return;
    case 't':
        out += '\t';
        return;
    case 'u':
        break;
    default:
        notJson();
    }
    std::uint32_t codePoint = hexQuad();
    if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
        // A high surrogate stands only as the first half of a pair.
        if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') {
            notJson();
        }
        at_ += 2;
        const std::uint32_t low = hexQuad();
        if (low < 0xDC00 || low > 0xDFFF) {
            notJson();
        }
        codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
    } else if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
        notJson();
    }
    appendUtf8(codePoint);
}

std::uint32_t Document::Parser::hexQuad() {
    if (end_ - at_ < 4) {
        notJson();
    }
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = *at_++;
        value <<= 4;
        if (c >= '0' && c <= '9') {
            value |= static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            value |= static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            value |= static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            notJson();
        }
    }
    return value;
}

void Document::Parser::appendUtf8(std::uint32_t codePoint) {
    std::string& out = document_.unescaped_;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

Document::~Document() {
    wipe(unescaped_);
}

Document Document::parse(std::string_view text) {
    // Sizes and positions are 32 bits wide; no document comes near 4 GiB.
    if (text.size() >= none) {
        notJson();
    }
    Document document;
    document.text_ = text;
    Parser(text, document).run();
    return document;
}

double Document::number(Index node) const {
    const Node& number = nodes_[node];
    switch (number.type) {
    case Type::integer:
        return static_cast<double>(number.integer);
    case Type::unsignedInteger:
        return static_cast<double>(number.unsignedInteger);
    default:
        return number.floating;
    }
}

Document::Index Document::find(Index object, std::string_view key) const {
    std::size_t low = 0, high = size(object);
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const int order = this->key(object, middle).compare(key);
        if (order == 0) {
            return member(object, middle);
        }
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return none;
}

} // namespace tovrin::json
