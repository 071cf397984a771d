#pragma once

#include "core/base/CoreError.hpp"
#include "core/base/Date.hpp"
#include "core/base/RawValue.hpp"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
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

using Json = nlohmann::json;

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
    Value(const Json& json, const Path& path) : json_(json), path_(path) {}
    const Json& json() const { return json_; }
    const Path& path() const { return path_; }
    [[noreturn]] void fail(DecodingErrorKind kind, std::string_view reason = {}) const;

private:
    const Json& json_;
    const Path& path_;
};

template <class T> struct Codec; // static T decode(const Value&); static Json encode(const T&);

template <class T> T decode(const Value& value) {
    return Codec<T>::decode(value);
}

template <class T> Json encode(const T& value) {
    return Codec<T>::encode(value);
}

// Reads the keys of one JSON object.
class ObjectReader {
public:
    explicit ObjectReader(const Value& value);

    // Missing or null fails (keyNotFound / valueNotFound).
    template <class T> T required(std::string_view key) const {
        const Json* json = find(key);
        if (json == nullptr) {
            fail(key, DecodingErrorKind::keyNotFound);
        }
        if (json->is_null()) {
            fail(key, DecodingErrorKind::valueNotFound);
        }
        const Path path(value_.path(), key);
        return Codec<T>::decode(Value(*json, path));
    }

    // Missing or null gives nothing; a present value must decode.
    template <class T> std::optional<T> optional(std::string_view key) const {
        const Json* json = find(key);
        if (json == nullptr || json->is_null()) {
            return std::nullopt;
        }
        const Path path(value_.path(), key);
        return Codec<T>::decode(Value(*json, path));
    }

    template <class T> T valueOr(std::string_view key, T fallback) const {
        std::optional<T> value = optional<T>(key);
        return value ? std::move(*value) : std::move(fallback);
    }

    bool contains(std::string_view key) const;

private:
    const Json* find(std::string_view key) const;
    [[noreturn]] void fail(std::string_view key, DecodingErrorKind kind) const;
    const Value& value_;
};

// Builds one JSON object; optionals that are absent are left out.
class ObjectWriter {
public:
    template <class T> ObjectWriter& set(std::string_view key, const T& value) {
        object_[std::string(key)] = Codec<T>::encode(value);
        return *this;
    }

    template <class T> ObjectWriter& set(std::string_view key, const std::optional<T>& value) {
        if (value) {
            object_[std::string(key)] = Codec<T>::encode(*value);
        }
        return *this;
    }

    ObjectWriter& set(std::string_view key, const char* value) {
        return set(key, std::string(value));
    }

    Json take() { return std::move(object_); }

private:
    Json object_ = Json::object();
};

// Parses JSON text. Syntax errors are dataCorrupted and do not quote input.
Json parse(std::string_view text);

// Writes compact JSON with sorted keys and "/" as "\/". Invalid UTF-8 in a
// string is replaced with U+FFFD rather than failing the write.
std::string write(const Json& json);

template <class T> T decodeDocument(std::string_view text) {
    const Json json = parse(text);
    return Codec<T>::decode(Value(json, Path::root()));
}

template <class T> std::string encodeDocument(const T& value) {
    return write(Codec<T>::encode(value));
}

// Dates in the vault's form.
std::string formatDate(Date date);
std::optional<Date> parseDate(std::string_view text);

// ---- codecs of the basic types ----

template <> struct Codec<bool> {
    static bool decode(const Value& value);
    static Json encode(bool value) { return value; }
};

template <> struct Codec<std::int64_t> {
    static std::int64_t decode(const Value& value);
    static Json encode(std::int64_t value) { return value; }
};

template <> struct Codec<int> {
    static int decode(const Value& value);
    static Json encode(int value) { return value; }
};

template <> struct Codec<std::uint32_t> {
    static std::uint32_t decode(const Value& value);
    static Json encode(std::uint32_t value) { return value; }
};

template <> struct Codec<double> {
    static double decode(const Value& value);
    static Json encode(double value) { return value; }
};

template <> struct Codec<std::string> {
    static std::string decode(const Value& value);
    static Json encode(const std::string& value) { return value; }
};

template <> struct Codec<Date> {
    static Date decode(const Value& value);
    static Json encode(Date value) { return formatDate(value); }
};

template <RawValueEnum E> struct Codec<E> {
    static E decode(const Value& value) {
        const std::string raw = Codec<std::string>::decode(value);
        if (auto result = fromRawValue<E>(raw)) {
            return *result;
        }
        value.fail(DecodingErrorKind::dataCorrupted, "无法识别的取值");
    }
    static Json encode(E value) { return std::string(rawValue(value)); }
};

template <class T> struct Codec<std::vector<T>> {
    static std::vector<T> decode(const Value& value) {
        if (!value.json().is_array()) {
            value.fail(DecodingErrorKind::typeMismatch);
        }
        std::vector<T> result;
        result.reserve(value.json().size());
        std::size_t index = 0;
        for (const Json& element : value.json()) {
            const Path path(value.path(), index++);
            if (element.is_null()) {
                Value(element, path).fail(DecodingErrorKind::valueNotFound);
            }
            result.push_back(Codec<T>::decode(Value(element, path)));
        }
        return result;
    }
    static Json encode(const std::vector<T>& values) {
        Json array = Json::array();
        for (const T& element : values) {
            array.push_back(Codec<T>::encode(element));
        }
        return array;
    }
};

template <class T> struct Codec<std::map<std::string, T>> {
    static std::map<std::string, T> decode(const Value& value) {
        if (!value.json().is_object()) {
            value.fail(DecodingErrorKind::typeMismatch);
        }
        std::map<std::string, T> result;
        for (const auto& [key, element] : value.json().items()) {
            const Path path(value.path(), std::string_view(key));
            if (element.is_null()) {
                Value(element, path).fail(DecodingErrorKind::valueNotFound);
            }
            result.emplace(key, Codec<T>::decode(Value(element, path)));
        }
        return result;
    }
    static Json encode(const std::map<std::string, T>& values) {
        Json object = Json::object();
        for (const auto& [key, element] : values) {
            object[key] = Codec<T>::encode(element);
        }
        return object;
    }
};

} // namespace tovrin::json
