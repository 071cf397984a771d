/*
 * Checks how lists are ordered and filtered before they are shown. Sorting tests pass items and a
 * TitleCollator for a given locale to ListOrder and compare the resulting ids. The mail test
 * passes a fixed current time, so expiry limits can be hit to the second without waiting.
 */
#include "state/ListOrder.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tovrin {
namespace {

using namespace std::chrono_literals;

// The account comes last because a row needs it just when the issuer is empty and the title falls
// back to it.
TotpItem totp(std::string id, std::string issuer, bool pinned = false, std::string account = "") {
    TotpItem item;
    item.id = std::move(id);
    item.issuer = std::move(issuer);
    item.account = std::move(account);
    item.favorite = pinned;
    return item;
}

SecretItem secret(std::string id, std::string name, bool pinned = false) {
    SecretItem item;
    item.id = std::move(id);
    item.name = std::move(name);
    item.favorite = pinned;
    return item;
}

// Reduces a result to its ids, so a failure prints a short list and the comparison covers order as
// well as membership. Works for any item type with a string id.
template <class Item> std::vector<std::string> ids(const std::vector<Item>& items) {
    std::vector<std::string> result;
    for (const auto& item : items) {
        result.push_back(item.id);
    }
    return result;
}

struct TitleCase {
    const char* name;
    const char* locale;
    std::vector<TotpItem> items;
    std::vector<std::string> expected;
};

class SortedTotpsTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(SortedTotpsTest, followsTheLocaleAndIgnoresCase) {
    const auto& c = GetParam();
    EXPECT_EQ(ids(ListOrder::sortedTotps(c.items, TitleCollator(c.locale))), c.expected);
}

// Shared by the Chinese and English cases, so the locale alone explains the different orders. The
// id is not the sort key: "wechat" is titled 微信, read weixin, and so follows 淘宝, taobao. In the
// English case the Han titles are expected in code point order: 微 U+5FAE, 淘 U+6DD8, 阿 U+963F.
const std::vector<TotpItem> mixedTitles = {totp("taobao", "淘宝"),   totp("github", "GitHub"),
                                           totp("aliyun", "阿里云"), totp("bili", "bilibili"),
                                           totp("wechat", "微信"),   totp("apple", "Apple")};

// In the fallback case the titles compared are "1Password", "2FA", "Authy" and "zed", which gives
// one, none, authy, acct. Equal titles need a stable sort: 2, 1, 3 would otherwise be free to
// change places.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortedTotpsTest,
    ::testing::Values(
        // A Chinese locale reads Han titles by pinyin and puts them first.
        TitleCase{"chineseLocale",
                  "zh_CN.UTF-8",
                  mixedTitles,
                  {"aliyun", "taobao", "wechat", "apple", "bili", "github"}},
        // Elsewhere Latin titles come first, alphabetically whatever their case.
        TitleCase{"englishLocale",
                  "en_US.UTF-8",
                  mixedTitles,
                  {"apple", "bili", "github", "wechat", "taobao", "aliyun"}},
        TitleCase{"pinnedBeforeOthers",
                  "en_US",
                  {totp("a", "Alpha"), totp("b", "beta", true)},
                  {"b", "a"}},
        TitleCase{"caseIgnored", "en_US", {totp("B", "Beta"), totp("a", "alpha")}, {"a", "B"}},
        TitleCase{"equalTitlesKeepVaultOrder",
                  "en_US",
                  {totp("2", "Mail"), totp("1", "mail"), totp("3", "Mail")},
                  {"2", "1", "3"}},
        // Issuer, else account, else "2FA".
        TitleCase{"titleFallsBackToAccountThen2FA",
                  "en_US",
                  {totp("none", ""), totp("acct", "", false, "zed"), totp("one", "1Password"),
                   totp("authy", "Authy")},
                  {"one", "none", "authy", "acct"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The pinned pair also shows that case is ignored: a plain byte comparison would put "Zulip"
// before "aws".
TEST(SortedSecretsTest, pinnedFirstThenByName) {
    const std::vector<SecretItem> items = {secret("z", "zoom"), secret("p", "Zulip", true),
                                           secret("a", "Alipay"), secret("q", "aws", true)};
    EXPECT_EQ(ids(ListOrder::sortedSecrets(items, TitleCollator("en_US"))),
              (std::vector<std::string>{"q", "p", "a", "z"}));
}

TEST(VisibleEmailsTest, listsActionableRecordsUntilTheyExpireNewestFirst) {
    const Date now = dateFromSeconds(1'800'000'000);
    // Ages count back from now. An empty usedAgo leaves usedAt unset, meaning the record was not
    // used.
    auto record = [&](std::string id, std::chrono::seconds age,
                      std::optional<std::chrono::seconds> usedAgo, bool withCode = true) {
        EmailOtpRecord r;
        r.id = std::move(id);
        r.receivedAt = now - age;
        if (withCode) {
            r.regexOtpCode = "123456";
        }
        if (usedAgo) {
            r.usedAt = now - *usedAgo;
        }
        return r;
    };
    // Built without a code, so the link alone has to make this record count as actionable.
    auto link = record("link", 100s, std::nullopt, false);
    link.regexMagicLink = "https://example.com/login";
    // The pairs sit on both sides of a limit: a used record shows at 29 seconds and is gone at 30,
    // an unused one shows at 599 and is gone at 600. "nothing" is fresh but has neither code nor
    // link. sameA and sameB arrived together and must keep their given order.
    const std::vector<EmailOtpRecord> records = {
        record("used29", 200s, 29s),       record("used30", 200s, 30s),
        record("age599", 599s, {}),        record("age600", 600s, {}),
        record("nothing", 10s, {}, false), record("sameA", 50s, {}),
        record("sameB", 50s, {}),          link};

    EXPECT_EQ(ids(ListOrder::visibleEmails(records, now)),
              (std::vector<std::string>{"sameA", "sameB", "link", "used29", "age599"}));
    // The count has to apply the same rules as the list, which holds five ids above.
    EXPECT_EQ(ListOrder::visibleEmailCount(records, now), 5u);
}

} // namespace
} // namespace tovrin
