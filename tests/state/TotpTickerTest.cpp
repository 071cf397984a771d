/*
 * Feeds items and credentials to a TotpTicker at chosen times and checks the codes it holds and
 * the signals it sends. Expected codes come from a published test vector or from TotpEngine
 * itself. Time is an argument of update(), so the tests need no clock and no event loop.
 */
#include "state/TotpTicker.hpp"

#include "core/totp/TotpEngine.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

// RFC 6238 appendix B: the SHA-1 key "12345678901234567890", at 59 s.
constexpr std::string_view rfcSecret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
// 59 s lies in the step from 30 s to 60 s, so one second is left and the code expires at 60 s.
const Date rfcTime = dateFromSeconds(59);

TotpItem totp(std::string id, std::string_view secret, std::int64_t digits = 6) {
    return TotpItem(std::move(id), "Issuer", "", secret, digits, 30, TotpAlgorithm::sha1, false, {},
                    {}, {});
}

SecretItem credential(std::string id, CredentialKind kind, std::string_view totpSecret) {
    return SecretItem(std::move(id), kind, "Name", "", "", "value", totpSecret,
                      AiAccessPolicy::deny, "", {}, false, {}, {});
}

TEST(TotpTickerTest, CodesForTotpItems) {
    TotpTicker ticker;
    // The character 1 is not in the Base32 alphabet, so "bad" has no usable key and must be left
    // out without disturbing the others.
    ticker.update({totp("eight", rfcSecret, 8), totp("bad", "1111"),
                   totp("twice", "JBFHX9CSUMMI2IFV"), totp("twice", rfcSecret)},
                  {}, rfcTime);

    const auto& codes = ticker.totpCodes();
    EXPECT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes.at("eight").code, "94287082");
    EXPECT_EQ(codes.at("eight").remainingSeconds, 1);
    EXPECT_EQ(codes.at("eight").expiresAt, dateFromSeconds(60));
    // The later of two items with one id stands.
    EXPECT_EQ(codes.at("twice").code, "287082");
    EXPECT_FALSE(codes.contains("bad"));
}

TEST(TotpTickerTest, CredentialCodesAreSixDigitSha1WhateverTheKind) {
    TotpTicker ticker;
    // The "kv" secret is the same key in lower case with spaces, so it must give the same code. An
    // empty or undecodable secret yields no entry.
    ticker.update({},
                  {credential("login", CredentialKind::login, rfcSecret),
                   credential("kv", CredentialKind::kv, "gezd gnbv gy3t qojq gezd gnbv gy3t qojq"),
                   credential("none", CredentialKind::login, ""),
                   credential("noBase32", CredentialKind::login, "0189 !!")},
                  rfcTime);

    const auto& codes = ticker.secretTotpCodes();
    EXPECT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes.at("login").code, "287082");
    EXPECT_EQ(codes.at("login").period, 30);
    EXPECT_EQ(codes.at("kv").code, "287082");
}

TEST(TotpTickerTest, CodesFollowEveryStepAcrossTicksAndEdits) {
    TotpTicker ticker;
    std::vector items{totp("a", rfcSecret), totp("b", "JBFHX9CSUMMI2IFV", 8)};
    // With periods of 30 and 45 s the two items change step at different ticks, such as 30 s and
    // 45 s, so neither may rely on the other's step.
    items[1].period = 45;
    for (std::int64_t second = 20; second < 200; second += 7) {
        // Reached on the eleventh pass, as 20 + 10 * 7 = 90. Another start or stride could skip
        // the edit.
        if (second == 90) {
            items[0].secret = "JBFHX9CSUMMI2IFV"; // an edit within a step
        }
        const auto now = dateFromSeconds(second) + std::chrono::milliseconds(300);
        ticker.update(items, {}, now);
        for (const auto& item : items) {
            EXPECT_EQ(ticker.totpCodes().at(item.id), TotpEngine::code(item, now))
                << item.id << " at " << second;
        }
    }
}

TEST(TotpTickerTest, PublishesOnlyWhatChanged) {
    TotpTicker ticker;
    QSignalSpy totpSpy(&ticker, &TotpTicker::totpCodesChanged);
    QSignalSpy secretSpy(&ticker, &TotpTicker::secretTotpCodesChanged);
    const std::vector items{totp("a", rfcSecret)};
    const std::vector secrets{credential("s", CredentialKind::login, rfcSecret)};

    ticker.update(items, secrets, rfcTime);
    // Still one second left when counted in whole seconds, so nothing is published.
    ticker.update(items, secrets, rfcTime + std::chrono::milliseconds(400));
    EXPECT_EQ(totpSpy.count(), 1);
    EXPECT_EQ(secretSpy.count(), 1);

    // A second later the remaining time differs: both maps are new.
    ticker.update(items, secrets, dateFromSeconds(58));
    // 58 s is in the same step, so the digits stay and the remaining time is 2 instead of 1. That
    // alone is enough to publish.
    EXPECT_EQ(totpSpy.count(), 2);
    EXPECT_EQ(secretSpy.count(), 2);

    // Nothing to compute is published once, as an empty map.
    ticker.update({}, {}, rfcTime);
    ticker.update({}, {}, rfcTime);
    EXPECT_EQ(totpSpy.count(), 3);
    EXPECT_TRUE(ticker.totpCodes().empty());
}

} // namespace
} // namespace tovrin
