/*
 * Holds the parts of the JSON layer that need no templates: error texts, paths, object reading and
 * writing, and the codecs for numbers, booleans and dates. A decoder gets a Value, checks its type
 * and reads from the document; on failure a DecodingError carries the rendered path to the field.
 * An ObjectWriter collects its fields first and emits them in key order only in write(). Reader
 * and writer switch to a vector only when an object outgrows their first buffer.
 */
#include "core/base/Json.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace tovrin::json {

DecodingError::DecodingError(DecodingErrorKind kind, std::string path, std::string reason)
    : kind_(kind), path_(std::move(path)), reason_(std::move(reason)) {}

std::string DecodingError::description() const {
    // An empty path means the document's root, which gets a name of its own in the text.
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

// Follows the parent pointers to the root and builds the text on the way back, so each ancestor
// must still be alive. The key "field" in element 2 of "rules" gives "rules[2].field"; the root
// adds nothing, so no dot leads.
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

std::string_view Value::string() const {
    if (type() != Document::Type::string) {
        fail(DecodingErrorKind::typeMismatch);
    }
    return document_.string(node_);
}

ObjectReader::ObjectReader(const Value& value) : value_(value) {
    if (value.type() != Document::Type::object) {
        value.fail(DecodingErrorKind::typeMismatch);
    }
    count_ = value.document().membersInTextOrder(value.node(), inline_, std::size(inline_));
    // A count beyond the inline room means that buffer could not take the whole object, so the
    // members are read again into a vector of the object's full size.
    if (count_ > std::size(inline_)) {
        larger_.resize(value.document().size(value.node()));
        count_ = value.document().membersInTextOrder(value.node(), larger_.data(), larger_.size());
        members_ = larger_.data();
    }
}

namespace {

// Field names are short: compared here rather than through a call.
bool sameBytes(const char* a, const char* b, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

Document::Index ObjectReader::find(std::string_view key) const {
    // Members are in text order and searched from the end, so the last of a repeated key wins:
    // {"a":1,"a":2} reads as 2.
    for (std::size_t i = count_; i > 0; --i) {
        const Document::Member& member = members_[i - 1];
        // Field names differ mostly in their first letter: most equal sizes
        // are ruled out without a call.
        if (member.key.size() == key.size() && (key.empty() || member.key[0] == key[0]) &&
            sameBytes(member.key.data(), key.data(), key.size())) {
            return member.value;
        }
    }
    return Document::none;
}

// A key whose value is null counts as not there.
bool ObjectReader::contains(std::string_view key) const {
    const Document::Index node = find(key);
    return node != Document::none && value_.document().type(node) != Document::Type::null;
}

void ObjectReader::fail(std::string_view key, DecodingErrorKind kind) const {
    throw DecodingError(kind, Path(value_.path(), key).render());
}

// Stores only pointers to the key's characters and to the value. Both must outlive the call to
// write(), which is when the value is encoded.
void ObjectWriter::add(std::string_view key, const void* value, Encode encode) {
    if (count_ == capacity_) {
        grow();
    }
    fields_[count_++] = {key.data(), key.size(), value, encode};
}

void ObjectWriter::grow() {
    std::vector<Field> larger(capacity_ * 2);
    // Copied before larger_ is replaced, because from the second growth on fields_ points into
    // larger_ itself.
    std::copy_n(fields_, count_, larger.begin());
    larger_ = std::move(larger);
    fields_ = larger_.data();
    capacity_ = larger_.size();
}

void ObjectWriter::write() {
    const auto keyOf = [](const Field& field) {
        return std::string_view(field.key, field.keySize);
    };
    // A record has a dozen fields or so, already nearly in order.
    for (std::size_t i = 1; i < count_; ++i) {
        const Field field = fields_[i];
        std::size_t j = i;
        // The strict comparison keeps equal keys in the order they were added. The skip below
        // relies on that to let the last one stand.
        for (; j > 0 && keyOf(field) < keyOf(fields_[j - 1]); --j) {
            fields_[j] = fields_[j - 1];
        }
        fields_[j] = field;
    }
    writer_.beginObject();
    for (std::size_t i = 0; i < count_; ++i) {
        // Of a key set twice the last value stands, as in a map.
        if (i + 1 < count_ && keyOf(fields_[i]) == keyOf(fields_[i + 1])) {
            continue;
        }
        writer_.key(keyOf(fields_[i]));
        fields_[i].encode(writer_, fields_[i].value);
    }
    writer_.endObject();
}

namespace {

// YYYY-MM-DDTHH:MM:SSZ into `text`, which holds at least 40 characters;
// returns the length.
std::size_t formatDateInto(Date date, char* text) {
    using namespace std::chrono;
    // Floor, not truncation, so that times before 1970 fall in the right second and day: half a
    // second before the epoch is 1969-12-31T23:59:59Z.
    const auto seconds = floor<std::chrono::seconds>(date);
    const auto days = floor<std::chrono::days>(seconds);
    const year_month_day ymd(days);
    const hh_mm_ss time(seconds - days);
    const int year = static_cast<int>(ymd.year());
    if (year < 0 || year > 9999) {
        // Beyond what four digits hold; no document date comes here.
        return static_cast<std::size_t>(std::snprintf(
            text, 40, "%04d-%02u-%02uT%02d:%02d:%02dZ", year, static_cast<unsigned>(ymd.month()),
            static_cast<unsigned>(ymd.day()), static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())));
    }
    // Every save writes every date: digits by hand, not through printf.
    std::memcpy(text, "0000-00-00T00:00:00Z", 20);
    // Fills the digits from the right and keeps leading zeros: put(5, 7, 2) writes "07" for the
    // month.
    const auto put = [text](std::size_t at, unsigned value, std::size_t digits) {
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
    return 20;
}

} // namespace

std::string formatDate(Date date) {
    char text[40];
    return std::string(text, formatDateInto(date, text));
}

namespace {

bool isLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Days from 1970-01-01 to a valid date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(int year, unsigned month, unsigned day) {
    // Years are counted from March, which puts the leap day at the end; January and February
    // belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down: -1 gives
    // era -1 and year 399 of it.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0, 31, 61, 92
    // and so on.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days. For 1970-01-01 the era is 4 and the day of the era
    // 135080, together 719468, so the result is 0.
    return std::int64_t{era} * 146097 + dayOfEra - 719468;
}

// Every date of every record is read on each open and checked on each save:
// the digits in one pass, the calendar by hand, and no optional to unwrap.
bool parseDateInto(std::string_view text, Date& date) {
    // Exactly YYYY-MM-DDTHH:MM:SSZ.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z') {
        return false;
    }
    static constexpr std::size_t digitsAt[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    unsigned digit[std::size(digitsAt)];
    bool allDigits = true;
    for (std::size_t i = 0; i < std::size(digitsAt); ++i) {
        // A character below '0' wraps to a large value in the cast, so the one comparison with 9
        // catches both sides.
        digit[i] = static_cast<unsigned char>(text[digitsAt[i]] - '0');
        allDigits &= digit[i] <= 9;
    }
    if (!allDigits) {
        return false;
    }
    // Indexes the packed digits, not the text: pair(4) is the month, from characters 5 and 6.
    const auto pair = [&digit](std::size_t at) { return digit[at] * 10 + digit[at + 1]; };
    const int year = static_cast<int>(pair(0) * 100 + pair(2));
    const unsigned month = pair(4);
    const unsigned day = pair(6);
    const unsigned hour = pair(8);
    const unsigned minute = pair(10);
    const unsigned second = pair(12);
    static constexpr unsigned daysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes the table. 2023-02-29 is refused, as is second 60, so
    // leap seconds have no form here. `date` is written only after all checks pass.
    if (month < 1 || month > 12 || day < 1 ||
        day > daysInMonth[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0) || hour > 23 ||
        minute > 59 || second > 59) {
        return false;
    }
    date = Date(std::chrono::seconds(daysFromCivil(year, month, day) * 86400 + hour * 3600 +
                                     minute * 60 + second));
    return true;
}

} // namespace

std::optional<Date> parseDate(std::string_view text) {
    Date date;
    if (parseDateInto(text, date)) {
        return date;
    }
    return std::nullopt;
}

bool Codec<bool>::decode(const Value& value) {
    // No coercion: 0, 1 or "true" in place of a boolean is a type mismatch.
    if (value.type() != Document::Type::boolean) {
        value.fail(DecodingErrorKind::typeMismatch);
    }
    return value.document().boolean(value.node());
}

std::int64_t Codec<std::int64_t>::decode(const Value& value) {
    // The document keeps unsigned integers as a separate type. One above the signed maximum is
    // reported as out of range, not as a wrong type.
    if (value.type() == Document::Type::unsignedInteger) {
        const std::uint64_t unsignedValue = value.document().unsignedInteger(value.node());
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            value.fail(DecodingErrorKind::dataCorrupted, "数值超出范围");
        }
        return static_cast<std::int64_t>(unsignedValue);
    }
    // A floating number is refused, not rounded.
    if (value.type() != Document::Type::integer) {
        value.fail(DecodingErrorKind::typeMismatch);
    }
    return value.document().integer(value.node());
}

namespace {

// Reads at 64 bits and then checks the target's range, so nothing is cut off silently: 3000000000
// fits std::uint32_t but not int, and -1 fits int but not std::uint32_t.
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
    // Integers are accepted too, since JSON may write a whole number without a fraction.
    const Document::Type type = value.type();
    if (type != Document::Type::integer && type != Document::Type::unsignedInteger &&
        type != Document::Type::floating) {
        value.fail(DecodingErrorKind::typeMismatch);
    }
    return value.document().number(value.node());
}

Date Codec<Date>::decode(const Value& value) {
    Date date;
    // A value that is not a string already fails in string() as a type mismatch; a string in
    // another date form is corrupted data.
    if (!parseDateInto(value.string(), date)) {
        value.fail(DecodingErrorKind::dataCorrupted, "日期格式无效");
    }
    return date;
}

void Codec<Date>::encode(Writer& writer, Date value) {
    char text[40];
    writer.string(std::string_view(text, formatDateInto(value, text)));
}

} // namespace tovrin::json
