#include "core/base/JsonDocument.hpp"

#include "core/base/Json.hpp"
#include "core/base/Wipe.hpp"

#include <algorithm>
#include <charconv>
#include <memory>
#include <openssl/crypto.h>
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

// The text in a buffer of its own with the zero bytes past its end that
// simdjson reads ahead into, wiped when it goes.
class PaddedText {
public:
    explicit PaddedText(std::string_view text)
        : size_(text.size()), bytes_(new char[text.size() + simdjson::SIMDJSON_PADDING]) {
        std::copy(text.begin(), text.end(), bytes_.get());
        std::fill_n(bytes_.get() + size_, simdjson::SIMDJSON_PADDING, '\0');
    }
    ~PaddedText() { OPENSSL_cleanse(bytes_.get(), size_); }
    PaddedText(const PaddedText&) = delete;
    PaddedText& operator=(const PaddedText&) = delete;

    const char* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }

private:
    std::size_t size_;
    std::unique_ptr<char[]> bytes_;
};

// A simdjson document whose copies of the text's strings are wiped when it
// goes. Its string buffer is sized as simdjson's document::allocate sizes it.
class WipedDocument {
public:
    WipedDocument() = default;
    ~WipedDocument() {
        if (document.string_buf) {
            const std::size_t capacity = document.capacity();
            OPENSSL_cleanse(document.string_buf.get(),
                            SIMDJSON_ROUNDUP_N(5 * capacity / 3 + simdjson::SIMDJSON_PADDING, 64));
        }
    }
    WipedDocument(const WipedDocument&) = delete;
    WipedDocument& operator=(const WipedDocument&) = delete;

    dom::document document;
};

} // namespace

// Lays simdjson's tree out flat, breadth first, so that the children of each
// container are contiguous, with a queue instead of recursion.
class Document::Builder {
public:
    explicit Builder(Document& document) : document_(document) {}

    void build(dom::element root) {
        document_.nodes_.push_back(node(root));
        document_.root_ = 0;
        for (std::size_t head = 0; head < containers_.size(); ++head) {
            const auto [value, index] = containers_[head];
            const std::size_t first = document_.nodes_.size();
            std::size_t size = 0;
            if (value.type() == dom::element_type::ARRAY) {
                for (const dom::element element : dom::array(value)) {
                    document_.nodes_.push_back(node(element));
                    ++size;
                }
            } else {
                size = members(dom::object(value));
            }
            Node& container = document_.nodes_[index];
            container.at = first;
            container.size = static_cast<std::uint32_t>(size);
        }
    }

private:
    using Member = std::pair<std::string_view, dom::element>;

    // The members in ascending order of their keys, the last of equal keys
    // alone; returns their number.
    std::size_t members(dom::object object) {
        members_.clear();
        for (const dom::key_value_pair member : object) {
            members_.emplace_back(member.key, member.value);
        }
        const auto byKey = [](const Member& a, const Member& b) { return a.first < b.first; };
        const bool ordered = std::adjacent_find(members_.begin(), members_.end(),
                                                [](const Member& a, const Member& b) {
                                                    return a.first >= b.first;
                                                }) == members_.end();
        if (!ordered) {
            std::stable_sort(members_.begin(), members_.end(), byKey);
        }
        std::size_t count = 0;
        for (std::size_t i = 0; i < members_.size(); ++i) {
            if (i + 1 < members_.size() && members_[i + 1].first == members_[i].first) {
                continue;
            }
            document_.nodes_.push_back(string(members_[i].first));
            document_.nodes_.push_back(node(members_[i].second));
            ++count;
        }
        return count;
    }

    Node string(std::string_view characters) {
        Node node{};
        node.type = Type::string;
        node.at = document_.strings_.size();
        node.size = static_cast<std::uint32_t>(characters.size());
        // Room for every string was made up front: the buffer never moves,
        // so no unwiped copy is left behind.
        document_.strings_.append(characters);
        return node;
    }

    // A container's node is finished when the queue reaches it.
    Node node(dom::element value) {
        Node node{};
        switch (value.type()) {
        case dom::element_type::ARRAY:
        case dom::element_type::OBJECT:
            node.type = value.type() == dom::element_type::ARRAY ? Type::array : Type::object;
            containers_.emplace_back(value, static_cast<Index>(document_.nodes_.size()));
            break;
        case dom::element_type::STRING:
            return string(std::string_view(value));
        case dom::element_type::INT64: {
            const std::int64_t integer = std::int64_t(value);
            if (integer < 0) {
                node.type = Type::integer;
                node.integer = integer;
            } else {
                node.type = Type::unsignedInteger;
                node.unsignedInteger = static_cast<std::uint64_t>(integer);
            }
            break;
        }
        case dom::element_type::UINT64:
            node.type = Type::unsignedInteger;
            node.unsignedInteger = std::uint64_t(value);
            break;
        case dom::element_type::DOUBLE:
            node.type = Type::floating;
            node.floating = double(value);
            break;
        case dom::element_type::BOOL:
            node.type = Type::boolean;
            node.boolean = bool(value);
            break;
        case dom::element_type::NULL_VALUE:
            node.type = Type::null;
            break;
        }
        return node;
    }

    Document& document_;
    // Containers whose children are still to be laid out, and where their
    // nodes are.
    std::vector<std::pair<dom::element, Index>> containers_;
    std::vector<Member> members_;
};

Document::~Document() {
    wipe(strings_);
}

Document Document::parse(std::string_view text) {
    // A byte order mark, only as the very first bytes.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    // Sizes and positions are 32 bits wide; no document comes near 4 GiB.
    if (text.size() >= none) {
        notJson();
    }
    dom::parser parser;
    const auto read = [&parser](WipedDocument& into, std::string_view bytes, dom::element& root) {
        simdjson::error_code error =
            parser.allocate(std::max<std::size_t>(bytes.size(), 64), maxDepth);
        if (!error) {
            const PaddedText padded(bytes);
            error = parser.parse_into_document(into.document, padded.data(), padded.size(), false)
                        .get(root);
        }
        return error;
    };
    WipedDocument parsed;
    dom::element root;
    simdjson::error_code error = read(parsed, text, root);
    // Kept until the tree is laid out: the elements point into it.
    WipedDocument reparsed;
    if (error == simdjson::NUMBER_ERROR) {
        if (std::optional<std::string> doubles = withLongIntegersAsDoubles(text)) {
            const Wiped<std::string> marked{std::move(*doubles)};
            error = read(reparsed, marked.value, root);
        }
    }
    if (error == simdjson::MEMALLOC) {
        throw std::bad_alloc();
    }
    if (error) {
        notJson();
    }
    Document document;
    // Unescaped, no string is longer than it was in the text.
    reserveWiping(document.strings_, text.size());
    Builder(document).build(root);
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
