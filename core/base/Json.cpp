#include "core/base/Json.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

namespace tovrin::json {

DecodingError::DecodingError(DecodingErrorKind kind, std::string path, std::string reason)
    : kind_(kind), path_(std::move(path)), reason_(std::move(reason)) {}

std::string DecodingError::description() const {
    const std::string where = path_.empty() ? "顶层" : path_;
    std::string text;
    switch (kind_) {
    case DecodingErrorKind::keyNotFound:
        text = "数据缺少字段：" + where;
        break;
    case DecodingErrorKind::valueNotFound:
        text = "数据字段为空：" + where;
        break;
    case DecodingErrorKind::typeMismatch:
        text = "数据字段类型不符：" + where;
        break;
    case DecodingErrorKind::dataCorrupted:
        text = "数据已损坏：" + where;
        break;
    }
    if (!reason_.empty()) {
        text += "（" + reason_ + "）";
    }
    return text;
}

const Path& Path::root() {
    static const Path rootPath;
    return rootPath;
}

std::string Path::render() const {
    if (parent_ == nullptr) {
        return {};
    }
    std::string prefix = parent_->render();
    if (isIndex_) {
        return prefix + "[" + std::to_string(index_) + "]";
    }
    return prefix.empty() ? std::string(key_) : prefix + "." + std::string(key_);
}

void Value::fail(DecodingErrorKind kind, std::string_view reason) const {
    throw DecodingError(kind, path_.render(), std::string(reason));
}

ObjectReader::ObjectReader(const Value& value) : value_(value) {
    if (!value.json().is_object()) {
        value.fail(DecodingErrorKind::typeMismatch);
    }
}

const Json* ObjectReader::find(std::string_view key) const {
    const auto& object = value_.json().get_ref<const Json::object_t&>();
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &found->second;
}

bool ObjectReader::contains(std::string_view key) const {
    const Json* json = find(key);
    return json != nullptr && !json->is_null();
}

void ObjectReader::fail(std::string_view key, DecodingErrorKind kind) const {
    throw DecodingError(kind, Path(value_.path(), key).render());
}

Json parse(std::string_view text) {
    // nlohmann's own messages quote the bytes it read; the input may be a
    // decrypted vault, so only a fixed text leaves this function.
    Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) {
        throw DecodingError(DecodingErrorKind::dataCorrupted, {}, "不是有效的 JSON");
    }
    return json;
}

std::string write(const Json& json) {
    std::string compact = json.dump(-1, ' ', false, Json::error_handler_t::replace);
    // A "/" can only occur inside a JSON string, so escaping every one of
    // them is exact. The text between two of them is copied whole.
    const auto slashes = static_cast<std::size_t>(std::count(compact.begin(), compact.end(), '/'));
    if (slashes == 0) {
        return compact;
    }
    std::string out;
    out.reserve(compact.size() + slashes);
    std::size_t from = 0;
    for (std::size_t at = compact.find('/'); at != std::string::npos;
         from = at + 1, at = compact.find('/', from)) {
        out.append(compact, from, at - from);
        out += "\\/";
    }
    out.append(compact, from);
    return out;
}

std::string formatDate(Date date) {
    using namespace std::chrono;
    const auto seconds = floor<std::chrono::seconds>(date);
    const auto days = floor<std::chrono::days>(seconds);
    const year_month_day ymd(days);
    const hh_mm_ss time(seconds - days);
    const int year = static_cast<int>(ymd.year());
    if (year < 0 || year > 9999) {
        // Beyond what four digits hold; no document date comes here.
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", year,
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                      static_cast<int>(time.hours().count()),
                      static_cast<int>(time.minutes().count()),
                      static_cast<int>(time.seconds().count()));
        return buffer;
    }
    // Every save writes every date: digits by hand, not through printf.
    std::string text = "0000-00-00T00:00:00Z";
    const auto put = [&text](std::size_t at, unsigned value, std::size_t digits) {
        for (std::size_t i = digits; i > 0; --i, value /= 10) {
            text[at + i - 1] = static_cast<char>('0' + value % 10);
        }
    };
    put(0, static_cast<unsigned>(year), 4);
    put(5, static_cast<unsigned>(ymd.month()), 2);
    put(8, static_cast<unsigned>(ymd.day()), 2);
    put(11, static_cast<unsigned>(time.hours().count()), 2);
    put(14, static_cast<unsigned>(time.minutes().count()), 2);
    put(17, static_cast<unsigned>(time.seconds().count()), 2);
    return text;
}

std::optional<Date> parseDate(std::string_view text) {
    // Exactly YYYY-MM-DDTHH:MM:SSZ.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z') {
        return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return std::nullopt;
            }
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto year = number(0, 4);
    const auto month = number(5, 2);
    const auto day = number(8, 2);
    const auto hour = number(11, 2);
    const auto minute = number(14, 2);
    const auto second = number(17, 2);
    if (!year || !month || !day || !hour || !minute || !second || *hour > 23 || *minute > 59 ||
        *second > 59) {
        return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year(*year),
                             std::chrono::month(static_cast<unsigned>(*month)),
                             std::chrono::day(static_cast<unsigned>(*day))};
    if (!ymd.ok()) {
        return std::nullopt;
    }
    return Date(sys_days(ymd)) + hours(*hour) + minutes(*minute) + seconds(*second);
}

bool Codec<bool>::decode(const Value& value) {
    if (!value.json().is_boolean()) {
        value.fail(DecodingErrorKind::typeMismatch);
    }
    return value.json().get<bool>();
}

std::int64_t Codec<std::int64_t>::decode(const Value& value) {
    const Json& json = value.json();
    if (json.is_number_unsigned()) {
        const auto unsignedValue = json.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            value.fail(DecodingErrorKind::dataCorrupted, "数值超出范围");
        }
        return static_cast<std::int64_t>(unsignedValue);
    }
    if (!json.is_number_integer()) {
        value.fail(DecodingErrorKind::typeMismatch);
    }
    return json.get<std::int64_t>();
}

namespace {

template <class T> T narrowInteger(const Value& value) {
    const std::int64_t wide = Codec<std::int64_t>::decode(value);
    if (wide < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        wide > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
        value.fail(DecodingErrorKind::dataCorrupted, "数值超出范围");
    }
    return static_cast<T>(wide);
}

} // namespace

int Codec<int>::decode(const Value& value) {
    return narrowInteger<int>(value);
}

std::uint32_t Codec<std::uint32_t>::decode(const Value& value) {
    return narrowInteger<std::uint32_t>(value);
}

double Codec<double>::decode(const Value& value) {
    if (!value.json().is_number()) {
        value.fail(DecodingErrorKind::typeMismatch);
    }
    return value.json().get<double>();
}

std::string Codec<std::string>::decode(const Value& value) {
    if (!value.json().is_string()) {
        value.fail(DecodingErrorKind::typeMismatch);
    }
    return value.json().get<std::string>();
}

Date Codec<Date>::decode(const Value& value) {
    const std::string text = Codec<std::string>::decode(value);
    if (auto date = parseDate(text)) {
        return *date;
    }
    value.fail(DecodingErrorKind::dataCorrupted, "日期格式无效");
}

} // namespace tovrin::json
