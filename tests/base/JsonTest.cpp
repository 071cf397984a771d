#include "core/base/Json.hpp"

#include "support/DecodingExpectations.hpp"
#include "support/JsonTree.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <map>

namespace tovrin {
namespace {

enum class Colour { red, darkBlue };

struct Sample {
    std::string name;
    int count = 0;
    std::optional<std::string> note;
    std::vector<Date> seen;
    Colour colour = Colour::red;
    bool operator==(const Sample&) const = default;
};

} // namespace

template <> struct EnumRawValues<Colour> {
    static constexpr std::pair<Colour, std::string_view> values[] = {
        {Colour::red, "red"}, {Colour::darkBlue, "darkBlue"}};
};

template <> struct json::Codec<Sample> {
    static Sample decode(const Value& value) {
        const ObjectReader reader(value);
        return Sample{reader.required<std::string>("name"), reader.required<int>("count"),
                      reader.optional<std::string>("note"),
                      reader.valueOr<std::vector<Date>>("seen", {}),
                      reader.valueOr("colour", Colour::red)};
    }
    static void encode(Writer& writer, const Sample& sample) {
        ObjectWriter(writer)
            .set("name", sample.name)
            .set("count", sample.count)
            .set("note", sample.note)
            .set("seen", sample.seen)
            .set("colour", sample.colour)
            .write();
    }
};

namespace {

using json::DecodingError;
using json::DecodingErrorKind;

TEST(JsonTest, WritesSortedCompactKeysWithEscapedSlashesAndLeavesOutAbsentOptionals) {
    const Sample sample{"a/b", 2, std::nullopt, {dateFromSeconds(1714979289)}, Colour::darkBlue};
    EXPECT_EQ(json::encodeDocument(sample),
              R"({"colour":"darkBlue","count":2,"name":"a\/b","seen":["2024-05-06T07:08:09Z"]})");
}

TEST(JsonTest, AnObjectOfManyFieldsIsWrittenWhole) {
    // More fields than an object keeps in place, set out of order, one twice.
    constexpr int count = 40;
    std::vector<std::string> keys;
    std::vector<int> values;
    std::map<std::string, int> expected;
    for (int i = 0; i < count; ++i) {
        keys.push_back("k" + std::to_string(100 + i * 17 % count));
        values.push_back(i);
        expected[keys.back()] = i;
    }
    const int again = -1;
    expected[keys.front()] = again;

    json::Writer writer;
    json::ObjectWriter object(writer);
    for (int i = 0; i < count; ++i) {
        object.set(keys[i], values[i]);
    }
    object.set(keys.front(), again);
    object.write();
    EXPECT_EQ(writer.take(), json::encodeDocument(expected));
}

TEST(JsonTest, RoundTripsAndIgnoresUnknownKeysAndNulls) {
    const std::vector<Sample> decoded = json::decodeDocument<std::vector<Sample>>(
        R"([{"name":"x","count":1,"note":null,"seen":null,"extra":{"deep":[1]}},
            {"name":"中文","count":-3,"note":"n","seen":["1970-01-01T00:00:00Z"],"colour":"red"}])");
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0], (Sample{"x", 1, std::nullopt, {}, Colour::red}));
    EXPECT_EQ(json::decodeDocument<std::vector<Sample>>(json::encodeDocument(decoded)), decoded);
    EXPECT_EQ(json::encodeDocument(decoded[0]).find("extra"), std::string::npos);
}

TEST(JsonTest, FailuresNameTheKeyPathAndNeverQuoteTheInput) {
    const testing::DecodingFailureCase cases[] = {
        {"missing required key", R"([{"count":1}])", DecodingErrorKind::keyNotFound, "[0].name"},
        {"null required key", R"([{"name":null,"count":1}])", DecodingErrorKind::valueNotFound,
         "[0].name"},
        {"wrong type", R"([{"name":"x","count":"1"}])", DecodingErrorKind::typeMismatch,
         "[0].count"},
        {"fraction for integer", R"([{"name":"x","count":1.5}])", DecodingErrorKind::typeMismatch,
         "[0].count"},
        {"integer out of range", R"([{"name":"x","count":9999999999}])",
         DecodingErrorKind::dataCorrupted, "[0].count"},
        {"optional of wrong type", R"([{"name":"x","count":1,"note":5}])",
         DecodingErrorKind::typeMismatch, "[0].note"},
        {"fractional seconds", R"([{"name":"x","count":1,"seen":["2024-05-06T07:08:09.123Z"]}])",
         DecodingErrorKind::dataCorrupted, "[0].seen[0]"},
        {"offset instead of Z", R"([{"name":"x","count":1,"seen":["2024-05-06T07:08:09+00:00"]}])",
         DecodingErrorKind::dataCorrupted, "[0].seen[0]"},
        {"impossible day", R"([{"name":"x","count":1,"seen":["2023-02-29T00:00:00Z"]}])",
         DecodingErrorKind::dataCorrupted, "[0].seen[0]"},
        {"raw value in other case", R"([{"name":"x","count":1,"colour":"Red"}])",
         DecodingErrorKind::dataCorrupted, "[0].colour"},
        {"top level not an array", R"({"name":"x"})", DecodingErrorKind::typeMismatch, ""},
        {"not JSON", R"([{"name":"hunter2-secret",)", DecodingErrorKind::dataCorrupted, ""},
    };
    testing::expectDecodingFailures<std::vector<Sample>>(cases);
    for (const testing::DecodingFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodingError error = testing::decodingFailure<std::vector<Sample>>(c.text);
        EXPECT_EQ(error.description().find("hunter2"), std::string::npos);
        EXPECT_EQ(error.description().find("Red"), std::string::npos);
    }
}

TEST(JsonTest, NumbersDecodeByTheKindTheTextGivesThem) {
    EXPECT_EQ(json::decodeDocument<std::vector<std::int64_t>>(
                  "[9223372036854775807,-9223372036854775808,-0]"),
              (std::vector<std::int64_t>{std::numeric_limits<std::int64_t>::max(),
                                         std::numeric_limits<std::int64_t>::min(), 0}));
    EXPECT_EQ(json::decodeDocument<std::vector<double>>("[1,-2,18446744073709551615,1.5,1e-400]"),
              (std::vector<double>{1, -2, 18446744073709551615.0, 1.5, 0}));
    const testing::DecodingFailureCase int64Cases[] = {
        {"unsigned beyond int64", "[9223372036854775808]", DecodingErrorKind::dataCorrupted, "[0]"},
        {"beyond 64 bits reads as a double", "[18446744073709551616]",
         DecodingErrorKind::typeMismatch, "[0]"},
        {"below int64 reads as a double", "[-9223372036854775809]", DecodingErrorKind::typeMismatch,
         "[0]"},
        {"integral double", "[1.0]", DecodingErrorKind::typeMismatch, "[0]"},
        {"text", R"(["1"])", DecodingErrorKind::typeMismatch, "[0]"},
    };
    testing::expectDecodingFailures<std::vector<std::int64_t>>(int64Cases);
    const testing::DecodingFailureCase uint32Cases[] = {
        {"beyond 32 bits", "[4294967296]", DecodingErrorKind::dataCorrupted, "[0]"},
        {"negative", "[-1]", DecodingErrorKind::dataCorrupted, "[0]"},
    };
    testing::expectDecodingFailures<std::vector<std::uint32_t>>(uint32Cases);
}

TEST(JsonTest, OfDuplicateKeysOnlyTheLastIsRead) {
    using Counts = std::map<std::string, int>;
    EXPECT_EQ(json::decodeDocument<Counts>(R"({"b":"x","a":2,"b":1})"),
              (Counts{{"a", 2}, {"b", 1}}));
    testing::expectDecodingFailure<Counts>(R"({"b":1,"a":2,"b":"x"})",
                                           DecodingErrorKind::typeMismatch, "b");
    EXPECT_EQ(json::decodeDocument<Sample>(R"({"name":"x","count":"bad","count":1,"note":null})"),
              (Sample{"x", 1, std::nullopt, {}, Colour::red}));
    // A key spelt with an escape is the same key.
    EXPECT_EQ(json::decodeDocument<Sample>(R"({"name":"x","count":1,"n\u0061me":"y"})").name, "y");
    // So in an object with more members than a record has fields.
    std::string crowded = R"({"count":"bad","name":"x")";
    for (int i = 0; i < 40; ++i) {
        crowded += ",\"unknown" + std::to_string(i) + "\":" + std::to_string(i);
    }
    EXPECT_EQ(json::decodeDocument<Sample>(crowded + R"(,"count":3})").count, 3);
}

TEST(JsonTest, DatesAreWholeSecondsInUtc) {
    using namespace std::chrono;
    const Date withFraction = dateFromSeconds(1714979289) + milliseconds(999);
    EXPECT_EQ(json::formatDate(withFraction), "2024-05-06T07:08:09Z");
    EXPECT_EQ(json::formatDate(dateFromSeconds(-1)), "1969-12-31T23:59:59Z");
    EXPECT_EQ(json::parseDate("2024-02-29T23:59:59Z"), dateFromSeconds(1709251199));
    EXPECT_FALSE(json::parseDate("2024-05-06T24:00:00Z"));
    EXPECT_FALSE(json::parseDate("2024-05-06 07:08:09Z"));
    EXPECT_FALSE(json::parseDate("2024-5-06T07:08:09Z"));
    EXPECT_FALSE(json::parseDate("10000-01-01T00:00:00Z"));
    // Every year the format can write, however far from now.
    const std::pair<const char*, std::int64_t> extremes[] = {
        {"0001-01-01T00:00:00Z", -62'135'596'800},
        {"1600-02-29T12:00:00Z", -11'670'955'200},
        {"2300-01-01T00:00:00Z", 10'413'792'000},
        {"9999-12-31T23:59:59Z", 253'402'300'799}};
    for (const auto& [text, seconds] : extremes) {
        EXPECT_EQ(json::parseDate(text), dateFromSeconds(seconds)) << text;
        EXPECT_EQ(json::formatDate(dateFromSeconds(seconds)), text);
    }
}

// The reader works the calendar out by hand: it must agree with the standard
// library's on every day of years whose rules differ, and refuse the days and
// times that do not exist.
TEST(JsonTest, DatesFollowTheCalendar) {
    using namespace std::chrono;
    for (const int y : {0, 1, 99, 100, 400, 1600, 1900, 1969, 1970, 2000, 2023, 2024, 2100, 9999}) {
        for (sys_days day = sys_days(year(y) / January / 1);
             day <= sys_days(year(y) / December / 31); day += days(1)) {
            const Date date = Date(day) + hours(23) + minutes(59) + seconds(58);
            EXPECT_EQ(json::parseDate(json::formatDate(date)), date) << json::formatDate(date);
        }
    }
    for (const char* text : {"1900-02-29T00:00:00Z", "2023-02-29T00:00:00Z", "2100-02-29T00:00:00Z",
                             "2024-02-30T00:00:00Z", "2024-04-31T00:00:00Z", "2024-00-10T00:00:00Z",
                             "2024-13-10T00:00:00Z", "2024-01-00T00:00:00Z", "2024-01-32T00:00:00Z",
                             "2024-01-10T00:60:00Z", "2024-01-10T00:00:60Z", "2024-01-1aT00:00:00Z",
                             "2024-01-10T00:00:0/Z", "2024-01-10T00:00:00z"}) {
        EXPECT_FALSE(json::parseDate(text)) << text;
    }
    EXPECT_EQ(json::parseDate("0000-02-29T00:00:00Z"), Date(sys_days(year(0) / February / 29)));
}

TEST(JsonTest, InvalidUtf8IsReplacedInsteadOfFailingTheWrite) {
    EXPECT_EQ(json::write(json::Json(std::string("a\xff"))), "\"a\xEF\xBF\xBD\"");
}

} // namespace
} // namespace tovrin
