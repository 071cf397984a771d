#include "core/base/JsonDocument.hpp"

#include "core/base/Json.hpp"
#include "core/base/Wipe.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <simdjson.h>

namespace tovrin::json {
namespace {

namespace dom = simdjson::dom;

[[noreturn]] void notJson() {
    throw DecodingError(DecodingErrorKind::dataCorrupted, {}, "不是有效的 JSON");
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isNumberCharacter(char c) {
    return isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

bool fitsSixtyFourBits(std::string_view integer) {
    const char* end = integer.data() + integer.size();
    if (integer.starts_with('-')) {
        std::int64_t value = 0;
        const auto [at, error] = std::from_chars(integer.data(), end, value);
        return at == end && error == std::errc();
    }
    std::uint64_t value = 0;
    const auto [at, error] = std::from_chars(integer.data(), end, value);
    return at == end && error == std::errc();
}

// simdjson refuses integers beyond 64 bits, which the vault reads as doubles:
// the text with ".0" after each of them, or nothing when it has none. Only
// the numbers outside strings are looked at; whether the rest is JSON is
// simdjson's to say when it reads the result.
std::optional<std::string> withLongIntegersAsDoubles(std::string_view text) {
    std::string result;
    std::size_t copied = 0;
    bool inString = false;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (inString) {
            inString = c != '"';
            at += c == '\\' ? 2 : 1;
        } else if (c == '"') {
            inString = true;
            ++at;
        } else if (c == '-' || isDigit(c)) {
            std::size_t end = at + 1;
            while (end < text.size() && isNumberCharacter(text[end])) {
                ++end;
            }
            const std::string_view number = text.substr(at, end - at);
            const bool integral = number.find_first_of(".eE") == std::string_view::npos;
            if (integral && number != "-" && !fitsSixtyFourBits(number)) {
                appendWiping(result, text.substr(copied, end - copied));
                appendWiping(result, ".0");
                copied = end;
            }
            at = end;
        } else {
            ++at;
        }
    }
    if (copied == 0) {
        return std::nullopt;
    }
    appendWiping(result, text.substr(copied));
    return result;
}

// Texts up to this size are read by one parser kept for each thread, from a
// copy in a buffer kept beside it: neither the parser's buffers (positions
// in the text, no part of it) nor the copy need be made and faulted in again
// for every document. The copy is wiped after each use. A larger text gets a
// parser and a buffer of its own, so that no thread keeps that much.
constexpr std::size_t keptCapacity = 8 * 1024 * 1024;

struct Reader {
    dom::parser parser;
    std::unique_ptr<char[]> copy;
    std::size_t copyCapacity = 0;
};

// The text with the zero bytes past its end that simdjson reads ahead into,
// in the reader's buffer, wiped when it goes.
class PaddedText {
public:
    PaddedText(Reader& reader, std::string_view text) : reader_(reader), size_(text.size()) {
        const std::size_t needed = text.size() + simdjson::SIMDJSON_PADDING;
        if (reader.copyCapacity < needed) {
            reader.copy.reset(new char[needed]);
            reader.copyCapacity = needed;
        }
        std::copy(text.begin(), text.end(), reader.copy.get());
        std::fill_n(reader.copy.get() + size_, simdjson::SIMDJSON_PADDING, '\0');
    }
    ~PaddedText() { wipeBytes(reader_.copy.get(), size_); }
    PaddedText(const PaddedText&) = delete;
    PaddedText& operator=(const PaddedText&) = delete;

    const char* data() const { return reader_.copy.get(); }
    std::size_t size() const { return size_; }

private:
    Reader& reader_;
    std::size_t size_;
};

static_assert(Document::padding >= simdjson::SIMDJSON_PADDING);

// `padded` when the text is followed by Document::padding readable bytes.
simdjson::error_code parseInto(dom::document& document, std::string_view text, bool padded) {
    const std::size_t capacity = std::max<std::size_t>(text.size(), 64);
    const auto read = [&](Reader& reader) {
        simdjson::error_code error = simdjson::SUCCESS;
        dom::parser& parser = reader.parser;
        if (parser.capacity() < capacity || parser.max_depth() != Document::maxDepth) {
            error = parser.allocate(capacity, Document::maxDepth);
        }
        if (!error && padded) {
            error = parser.parse_into_document(document, text.data(), text.size(), false).error();
        } else if (!error) {
            const PaddedText copy(reader, text);
            error = parser.parse_into_document(document, copy.data(), copy.size(), false).error();
        }
        return error;
    };
    if (capacity > keptCapacity) {
        Reader reader;
        return read(reader);
    }
    thread_local Reader kept;
    return read(kept);
}

} // namespace

// simdjson's document, whose copies of the text's strings are wiped when it
// goes.
struct Document::Tree {
    Tree() = default;
    ~Tree() {
        if (!document.string_buf) {
            return;
        }
        std::size_t used = 0;
        try {
            used = complete ? usedStrings() : allStrings();
        } catch (const std::bad_alloc&) {
            used = allStrings();
        }
        wipeBytes(document.string_buf.get(), used);
    }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    // All of the buffer, sized as simdjson's document::allocate sizes it:
    // the tape of a text that failed says nothing certain.
    std::size_t allStrings() const {
        return SIMDJSON_ROUNDUP_N(5 * document.capacity() / 3 + simdjson::SIMDJSON_PADDING, 64);
    }

    // The strings lie in the buffer in the order of the tape, so the last one
    // ends what was used of it. It is looked for from the end of the tree
    // down, last children first, which for a vault (its last member is a
    // date) means one look at the top object's members, not a pass over the
    // whole tape.
    std::size_t usedStrings() const {
        const std::uint64_t* tape = document.tape.get();
        const auto tag = [tape](std::size_t at) { return static_cast<char>(tape[at] >> 56); };
        std::vector<std::size_t> pending{1};
        while (!pending.empty()) {
            const std::size_t node = pending.back();
            pending.pop_back();
            if (tag(node) == '"') {
                const std::size_t offset = tape[node] & payloadMask;
                std::uint32_t size;
                std::memcpy(&size, document.string_buf.get() + offset, sizeof size);
                return offset + sizeof size + size + 1;
            }
            if (tag(node) == '[' || tag(node) == '{') {
                const std::size_t end = static_cast<std::uint32_t>(tape[node]) - 1;
                for (std::size_t child = node + 1; child < end;) {
                    pending.push_back(child);
                    const char kind = tag(child);
                    child = kind == '[' || kind == '{' ? static_cast<std::uint32_t>(tape[child])
                            : kind == 'l' || kind == 'u' || kind == 'd' ? child + 2
                                                                        : child + 1;
                }
            }
        }
        return 0;
    }

    dom::document document;
    bool complete = false;
};

Document::Document(std::unique_ptr<Tree> tree)
    : tree_(std::move(tree)), tape_(tree_->document.tape.get()),
      strings_(reinterpret_cast<const char*>(tree_->document.string_buf.get())) {}

Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

Document Document::parse(std::string_view text) {
    return parse(text, false);
}

Document Document::parsePadded(std::string_view text) {
    return parse(text, true);
}

Document Document::parse(std::string_view text, bool padded) {
    // A byte order mark, only as the very first bytes.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    // Positions on the tape are 32 bits wide; no document comes near 4 GiB.
    if (text.size() >= none / 2) {
        notJson();
    }
    auto tree = std::make_unique<Tree>();
    simdjson::error_code error = parseInto(tree->document, text, padded);
    if (error == simdjson::NUMBER_ERROR) {
        if (std::optional<std::string> doubles = withLongIntegersAsDoubles(text)) {
            const Wiped<std::string> marked{std::move(*doubles)};
            tree = std::make_unique<Tree>();
            error = parseInto(tree->document, marked.value, false);
        }
    }
    if (error == simdjson::MEMALLOC) {
        throw std::bad_alloc();
    }
    if (error) {
        notJson();
    }
    tree->complete = true;
    return Document(std::move(tree));
}

double Document::number(Index node) const {
    switch (tag(node)) {
    case 'l':
        return static_cast<double>(integer(node));
    case 'u':
        return static_cast<double>(unsignedInteger(node));
    default:
        return following<double>(node);
    }
}

std::size_t Document::size(Index container) const {
    // simdjson counts up to 2^24 - 1 and saturates there.
    constexpr std::uint64_t saturated = 0xFF'FFFF;
    const std::uint64_t count = (tape_[container] >> 32) & saturated;
    if (count < saturated) {
        return count;
    }
    std::size_t counted = 0;
    const bool isObject = tag(container) == '{';
    for (Index node = first(container); node != end(container); node = next(node)) {
        counted += isObject ? (node = keyValue(node), 1) : 1;
    }
    return counted;
}

Document::Index Document::find(Index object, std::string_view key) const {
    Index found = none;
    for (Index at = first(object); at != end(object); at = next(keyValue(at))) {
        if (string(at) == key) {
            found = keyValue(at);
        }
    }
    return found;
}

namespace {

// Puts members in ascending order of their keys and keeps the last of equal
// keys alone; returns their number. A text the vault wrote is in order
// already, and costs one pass.
std::size_t inKeyOrder(Document::Member* members, std::size_t count) {
    Document::Member* const end = members + count;
    const bool ascending =
        std::adjacent_find(members, end, [](const Document::Member& a, const Document::Member& b) {
            return a.key >= b.key;
        }) == end;
    if (ascending) {
        return count;
    }
    std::stable_sort(members, end, [](const Document::Member& a, const Document::Member& b) {
        return a.key < b.key;
    });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 1 < count && members[i + 1].key == members[i].key) {
            continue;
        }
        members[kept++] = members[i];
    }
    return kept;
}

} // namespace

std::size_t Document::membersInTextOrder(Index object, Member* members,
                                         std::size_t capacity) const {
    std::size_t count = 0;
    for (Index key = first(object); key != end(object); key = next(keyValue(key))) {
        if (count == capacity) {
            return capacity + 1;
        }
        members[count++] = {string(key), keyValue(key)};
    }
    return count;
}

std::vector<Document::Member> Document::members(Index object) const {
    std::vector<Member> result(size(object));
    membersInTextOrder(object, result.data(), result.size());
    result.resize(inKeyOrder(result.data(), result.size()));
    return result;
}

} // namespace tovrin::json
