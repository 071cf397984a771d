#pragma once

#include "core/base/CoreError.hpp"
#include "core/base/Date.hpp"
#include "core/base/JsonDocument.hpp"
#include "core/base/JsonWriter.hpp"
#include "core/base/RawValue.hpp"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The vault's JSON conventions, shared by every record:
// - keys are the field names; the writer sorts them and writes compact text
//   with "/" escaped as "\/";
// - dates are UTC texts with "Z" and whole seconds, exactly
//   YYYY-MM-DDTHH:MM:SSZ (fractions are neither written nor read);
// - an absent optional is left out; null reads as missing;
// - unknown keys are ignored on reading and gone after the next write;
// - a decoding failure is a DecodingError that names the path of the
//   offending key and never quotes the input.
namespace tovrin::json {

enum class DecodingErrorKind { keyNotFound, valueNotFound, typeMismatch, dataCorrupted };

class DecodingError : public CoreError {
public:
    DecodingError(DecodingErrorKind kind, std::string path, std::string reason = {});

    DecodingErrorKind kind() const { return kind_; }
    // "totps[0].digits"; empty for the top level.
    const std::string& path() const { return path_; }
    std::string description() const override;

private:
    DecodingErrorKind kind_;
    std::string path_;
    std::string reason_;
};

// Where a value sits in the document. Nodes live on the stack of the decoder,
// and the text form is only made when an error needs it.
class Path {
public:
    static const Path& root();
    Path(const Path& parent, std::string_view key) : parent_(&parent), key_(key) {}
    Path(const Path& parent, std::size_t index) : parent_(&parent), index_(index), isIndex_(true) {}
    std::string render() const;

private:
    Path() = default;
    const Path* parent_ = nullptr;
    std::string_view key_;
    std::size_t index_ = 0;
    bool isIndex_ = false;
};

// A JSON value being decoded, with its path.
class Value {
public:
    Value(const Document& document, Document::Index node, const Path& path)
        : document_(document), node_(node), path_(path) {}
    const Document& document() const { return document_; }
    Document::Index node() const { return node_; }
    Document::Type type() const { return document_.type(node_); }
    const Path& path() const { return path_; }
    // The characters of a string; any other value fails (typeMismatch).
    std::string_view string() const;
    [[noreturn]] void fail(DecodingErrorKind kind, std::string_view reason = {}) const;

private:
    const Document& document_;
    Document::Index node_;
    const Path& path_;
};

// Each type that is read from or written to a document specialises this:
//   static T decode(const Value& value);
//   static void encode(Writer& writer, const T& value);
// and, where building the value only to compare it would cost, also
//   static bool matches(const Value& value, const T& expected);
// (see matches() below).
template <class T> struct Codec;

template <class T> T decode(const Value& value) {
    return Codec<T>::decode(value);
}

// Whether `value` reads back as `expected` as a file holds it, that is with
// its dates cut to the whole second: true only when decode() would return
// that. A codec with its own matches() compares as it walks, building
// nothing; any other value is decoded and compared. false may also mean that
// the value does not decode at all, and a value that fails to decode may
// throw its DecodingError.
template <class T> bool matches(const Value& value, const T& expected) {
    if constexpr (requires { Codec<T>::matches(value, expected); }) {
        return Codec<T>::matches(value, expected);
    } else {
        return Codec<T>::decode(value) == expected;
    }
}

// Reads the keys of one JSON object.
class ObjectReader {
public:
    explicit ObjectReader(const Value& value);

    // Missing or null fails (keyNotFound / valueNotFound).
    template <class T> T required(std::string_view key) const {
        const Document::Index node = find(key);
        if (node == Document::none) {
            fail(key, DecodingErrorKind::keyNotFound);
        }
        if (value_.document().type(node) == Document::Type::null) {
            fail(key, DecodingErrorKind::valueNotFound);
        }
        const Path path(value_.path(), key);
        return Codec<T>::decode(Value(value_.document(), node, path));
    }

    // Missing or null gives nothing; a present value must decode.
    template <class T> std::optional<T> optional(std::string_view key) const {
        const Document::Index node = find(key);
        if (node == Document::none || value_.document().type(node) == Document::Type::null) {
            return std::nullopt;
        }
        const Path path(value_.path(), key);
        return Codec<T>::decode(Value(value_.document(), node, path));
    }

    template <class T> T valueOr(std::string_view key, T fallback) const {
        const Document::Index node = find(key);
        if (node == Document::none || value_.document().type(node) == Document::Type::null) {
            return fallback;
        }
        const Path path(value_.path(), key);
        return Codec<T>::decode(Value(value_.document(), node, path));
    }

    // As required(), optional() and valueOr(), for matches(): whether the
    // member reads back as `expected`.
    template <class T> bool requiredMatches(std::string_view key, const T& expected) const {
        const Document::Index node = find(key);
        if (node == Document::none || value_.document().type(node) == Document::Type::null) {
            return false;
        }
        const Path path(value_.path(), key);
        return json::matches(Value(value_.document(), node, path), expected);
    }

    template <class T>
    bool optionalMatches(std::string_view key, const std::optional<T>& expected) const {
        const Document::Index node = find(key);
        if (node == Document::none || value_.document().type(node) == Document::Type::null) {
            return !expected;
        }
        const Path path(value_.path(), key);
        return expected && json::matches(Value(value_.document(), node, path), *expected);
    }

    template <class T>
    bool valueOrMatches(std::string_view key, const T& expected,
                        const std::type_identity_t<T>& fallback) const {
        const Document::Index node = find(key);
        if (node == Document::none || value_.document().type(node) == Document::Type::null) {
            return expected == fallback;
        }
        const Path path(value_.path(), key);
        return json::matches(Value(value_.document(), node, path), expected);
    }

    bool contains(std::string_view key) const;

private:
    Document::Index find(std::string_view key) const;
    [[noreturn]] void fail(std::string_view key, DecodingErrorKind kind) const;
    const Value& value_;
    // The object's members in the text's order. A record has a dozen or so,
    // so a lookup is a look at each from the last (which wins among equal
    // keys), most of them ruled out by their size alone. Room for the members
    // of every record; a larger object has them on the heap.
    Document::Member inline_[24];
    std::vector<Document::Member> larger_;
    const Document::Member* members_ = inline_;
    std::size_t count_ = 0;
};

// Writes one JSON object: collects its fields, then writes them in
// ascending order of their keys. Optionals that are absent are left out.
// The values are only pointed to, so they must live until write().
class ObjectWriter {
public:
    explicit ObjectWriter(Writer& writer) : writer_(writer) {}
    ObjectWriter(const ObjectWriter&) = delete;
    ObjectWriter& operator=(const ObjectWriter&) = delete;

    template <class T> ObjectWriter& set(std::string_view key, const T& value) {
        add(key, &value, &encodeField<T>);
        return *this;
    }

    template <class T> ObjectWriter& set(std::string_view key, const std::optional<T>& value) {
        if (value) {
            add(key, &*value, &encodeField<T>);
        }
        return *this;
    }

    void write();

private:
    using Encode = void (*)(Writer&, const void*);
    struct Field {
        const char* key;
        std::size_t keySize;
        const void* value;
        Encode encode;
    };

    template <class T> static void encodeField(Writer& writer, const void* value) {
        Codec<T>::encode(writer, *static_cast<const T*>(value));
    }
    void add(std::string_view key, const void* value, Encode encode);
    void grow();

    Writer& writer_;
    // Room for the fields of most records, left uninitialised: an object
    // costs nothing before its fields are set. A record with more moves them
    // to the heap, as many as it has.
    Field inline_[16];
    std::vector<Field> larger_;
    Field* fields_ = inline_;
    std::size_t capacity_ = std::size(inline_);
    std::size_t count_ = 0;
};

template <class T> T decodeDocument(std::string_view text) {
    const Document document = Document::parse(text);
    return Codec<T>::decode(Value(document, document.root(), Path::root()));
}

// In the vault's form unless told otherwise.
template <class T> std::string encodeDocument(const T& value, WriterOptions options = {}) {
    Writer writer(options);
    Codec<T>::encode(writer, value);
    return writer.take();
}

// Dates in the vault's form.
std::string formatDate(Date date);
std::optional<Date> parseDate(std::string_view text);

// ---- codecs of the basic types ----

template <> struct Codec<bool> {
    static bool decode(const Value& value);
    static void encode(Writer& writer, bool value) { writer.boolean(value); }
};

template <> struct Codec<std::int64_t> {
    static std::int64_t decode(const Value& value);
    static void encode(Writer& writer, std::int64_t value) { writer.integer(value); }
};

template <> struct Codec<int> {
    static int decode(const Value& value);
    static void encode(Writer& writer, int value) { writer.integer(value); }
};

template <> struct Codec<std::uint32_t> {
    static std::uint32_t decode(const Value& value);
    static void encode(Writer& writer, std::uint32_t value) { writer.unsignedInteger(value); }
};

template <> struct Codec<double> {
    static double decode(const Value& value);
    static void encode(Writer& writer, double value) { writer.number(value); }
};

template <> struct Codec<std::string> {
    static std::string decode(const Value& value) { return std::string(value.string()); }
    static bool matches(const Value& value, const std::string& expected) {
        return value.string() == expected;
    }
    static void encode(Writer& writer, const std::string& value) { writer.string(value); }
};

template <> struct Codec<Date> {
    static Date decode(const Value& value);
    // Stored to the whole second.
    static bool matches(const Value& value, Date expected) {
        return decode(value) == std::chrono::floor<std::chrono::seconds>(expected);
    }
    static void encode(Writer& writer, Date value);
};

template <RawValueEnum E> struct Codec<E> {
    static E decode(const Value& value) {
        if (auto result = fromRawValue<E>(value.string())) {
            return *result;
        }
        value.fail(DecodingErrorKind::dataCorrupted, "无法识别的取值");
    }
    static void encode(Writer& writer, E value) { writer.string(rawValue(value)); }
};

template <class T> struct Codec<std::vector<T>> {
    static std::vector<T> decode(const Value& value) {
        if (value.type() != Document::Type::array) {
            value.fail(DecodingErrorKind::typeMismatch);
        }
        const Document& document = value.document();
        std::vector<T> result;
        result.reserve(document.size(value.node()));
        std::size_t index = 0;
        for (Document::Index node = document.first(value.node());
             node != document.end(value.node()); node = document.next(node), ++index) {
            const Path path(value.path(), index);
            const Value element(document, node, path);
            if (element.type() == Document::Type::null) {
                element.fail(DecodingErrorKind::valueNotFound);
            }
            result.push_back(Codec<T>::decode(element));
        }
        return result;
    }
    static bool matches(const Value& value, const std::vector<T>& expected) {
        const Document& document = value.document();
        if (value.type() != Document::Type::array ||
            document.size(value.node()) != expected.size()) {
            return false;
        }
        auto wanted = expected.begin();
        std::size_t index = 0;
        for (Document::Index node = document.first(value.node());
             node != document.end(value.node()); node = document.next(node), ++index) {
            const Path path(value.path(), index);
            const Value element(document, node, path);
            if (element.type() == Document::Type::null || !json::matches(element, *wanted++)) {
                return false;
            }
        }
        return true;
    }
    static void encode(Writer& writer, const std::vector<T>& values) {
        writer.beginArray();
        for (const T& element : values) {
            Codec<T>::encode(writer, element);
        }
        writer.endArray();
    }
};

template <class T> struct Codec<std::map<std::string, T>> {
    static std::map<std::string, T> decode(const Value& value) {
        if (value.type() != Document::Type::object) {
            value.fail(DecodingErrorKind::typeMismatch);
        }
        const Document& document = value.document();
        std::map<std::string, T> result;
        // Members come in ascending order of their keys: each goes at the end.
        for (const auto& [key, node] : document.members(value.node())) {
            const Path path(value.path(), key);
            const Value element(document, node, path);
            if (element.type() == Document::Type::null) {
                element.fail(DecodingErrorKind::valueNotFound);
            }
            result.emplace_hint(result.end(), key, Codec<T>::decode(element));
        }
        return result;
    }
    static bool matches(const Value& value, const std::map<std::string, T>& expected) {
        if (value.type() != Document::Type::object) {
            return false;
        }
        const Document& document = value.document();
        const std::vector<Document::Member> members = document.members(value.node());
        if (members.size() != expected.size()) {
            return false;
        }
        auto wanted = expected.begin();
        for (const auto& [key, node] : members) {
            const Path path(value.path(), key);
            const Value element(document, node, path);
            if (key != wanted->first || element.type() == Document::Type::null ||
                !json::matches(element, wanted->second)) {
                return false;
            }
            ++wanted;
        }
        return true;
    }
    static void encode(Writer& writer, const std::map<std::string, T>& values) {
        writer.beginObject();
        for (const auto& [key, element] : values) {
            writer.key(key);
            Codec<T>::encode(writer, element);
        }
        writer.endObject();
    }
};

} // namespace tovrin::json
