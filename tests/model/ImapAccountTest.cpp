/*
 * Tests mail accounts and the provider presets that go with them. A preset is detected from the
 * address and supplies a host and a password hint; the custom preset stands for whatever is not
 * recognised. ImapAccount::make trims the label, host and username, whereas the codec keeps stored
 * values as they are. When reading, only the time and error of the last sync may be missing.
 */
#include "core/model/ImapAccount.hpp"

#include "core/model/ImapProviderPreset.hpp"
#include "support/DecodingExpectations.hpp"

#include <gtest/gtest.h>
#include <set>

namespace tovrin {
namespace {

using json::DecodingErrorKind;

TEST(ImapAccountTest, ProviderIsDetectedFromTheDomainAfterTheAtSign) {
    struct Case {
        const char* address;
        ImapProviderPreset preset;
    };
    // The whole domain after the "@" must match, without regard to case, and several domains can
    // lead to one preset: icloud.com, me.com and mac.com all give icloud. Addresses that match
    // nothing, including an empty one, give custom instead of an error.
    const Case cases[] = {
        {"alice@gmail.com", ImapProviderPreset::gmail},
        {"ALICE@GoogleMail.COM", ImapProviderPreset::gmail},
        {"bob@qq.com", ImapProviderPreset::qq},
        {"bob@foxmail.com", ImapProviderPreset::qq},
        {"carol@163.com", ImapProviderPreset::netease163},
        {"carol@126.com", ImapProviderPreset::netease126},
        {"dave@icloud.com", ImapProviderPreset::icloud},
        {"dave@me.com", ImapProviderPreset::icloud},
        {"dave@mac.com", ImapProviderPreset::icloud},
        {"erin@outlook.com", ImapProviderPreset::outlook},
        {"erin@hotmail.com", ImapProviderPreset::outlook},
        {"erin@live.com", ImapProviderPreset::outlook},
        {"alice@gmail.com ", ImapProviderPreset::custom},     // not trimmed
        {"alice@mail.gmail.com", ImapProviderPreset::custom}, // sub-domain
        {"alice@notgmail.com", ImapProviderPreset::custom},   // no "@" before the domain
        {"gmail.com", ImapProviderPreset::custom},
        {"frank@example.org", ImapProviderPreset::custom},
        {"", ImapProviderPreset::custom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(detectImapProviderPreset(c.address), c.preset);
    }
}

TEST(ImapAccountTest, EveryNamedProviderHasItsOwnHost) {
    // Collects the hosts seen so far. An insertion reports false for a repeated host, so two
    // providers sharing one would fail the test.
    std::set<std::string> hosts;
    for (const auto& [preset, raw] : EnumRawValues<ImapProviderPreset>::values) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(fromRawValue<ImapProviderPreset>(raw), preset);
        EXPECT_FALSE(displayName(preset).empty());
        EXPECT_FALSE(passwordHint(preset).empty());
        if (preset == ImapProviderPreset::custom) {
            // The custom preset has no host to suggest, so it is kept out of the uniqueness check.
            EXPECT_EQ(host(preset), "");
        } else {
            EXPECT_TRUE(hosts.insert(host(preset)).second) << host(preset);
        }
    }
    EXPECT_EQ(fromRawValue<ImapProviderPreset>("Gmail"), std::nullopt);
    // These two have separate hosts but share one password hint.
    EXPECT_EQ(passwordHint(ImapProviderPreset::netease126),
              passwordHint(ImapProviderPreset::netease163));
}

TEST(ImapAccountTest, MakeTrimsNamesAndTheDisplayNameFallsBackToTheUsername) {
    const ImapAccount account = ImapAccount::make({.id = "a1",
                                                   .label = "  Work \n",
                                                   .host = " imap.example.org ",
                                                   .port = 70000,
                                                   .username = "\tme@example.org ",
                                                   .password = " secret "});
    EXPECT_EQ(account.label, "Work");
    EXPECT_EQ(account.host, "imap.example.org");
    EXPECT_EQ(account.username, "me@example.org");
    // The password is not trimmed, because spaces can be part of it.
    EXPECT_EQ(account.password, " secret ");
    // make does not limit the port either: 70000 is above the highest TCP port, 65535, and is
    // still kept.
    EXPECT_EQ(account.port, 70000);
    EXPECT_EQ(account.displayName(), "Work");

    const ImapAccount unlabelled =
        ImapAccount::make({.label = "   ", .username = "me@example.org"});
    // A blank label is stored as an empty string, which is what makes displayName turn to the
    // username.
    EXPECT_EQ(unlabelled.label, "");
    EXPECT_EQ(unlabelled.displayName(), "me@example.org");
}

TEST(ImapAccountTest, CodecKeepsStoredValuesAndRequiresEveryKeyButTheLastResult) {
    // In order: id, label, host, port, useTLS, username, password, enabled, lastUid, lastSyncAt,
    // lastError. The lastUid is 4294967295, the largest value that fits in 32 bits.
    const ImapAccount account{"a1",      " L ", "h",   993,         true,
                              "u",       "p",   false, 4294967295u, dateFromSeconds(1714979289),
                              "登录失败"};
    const std::string text = json::encodeDocument(account);
    // Keys are written in alphabetical order. The label keeps the spaces that make would have
    // removed.
    EXPECT_EQ(text, R"({"enabled":false,"host":"h","id":"a1","label":" L ","lastError":"登录失败",)"
                    R"("lastSyncAt":"2024-05-06T07:08:09Z","lastUid":4294967295,"password":"p",)"
                    R"("port":993,"useTLS":true,"username":"u"})");
    EXPECT_EQ(json::decodeDocument<ImapAccount>(text), account);

    // lastSyncAt is absent and lastError is null; both read as no value. The empty label and
    // password are accepted, since a required key must be present but may hold an empty string.
    const ImapAccount minimal = json::decodeDocument<ImapAccount>(
        R"({"id":"a","label":"","host":"h","port":1,"useTLS":false,"username":"u",)"
        R"("password":"","enabled":true,"lastUid":0,"lastError":null})");
    EXPECT_EQ(minimal.lastSyncAt, std::nullopt);
    EXPECT_EQ(minimal.lastError, std::nullopt);

    // 4294967296 is one more than 32 bits can hold and must be refused; wrapped round, it would
    // read as 0. A null password is valueNotFound, while a key that is missing altogether is
    // keyNotFound. A port given as text is not converted, even though "993" would parse as a
    // number.
    const testing::DecodingFailureCase cases[] = {
        {"missing lastUid",
         R"({"id":"a","label":"","host":"h","port":1,"useTLS":false,"username":"u","password":"","enabled":true})",
         DecodingErrorKind::keyNotFound, "lastUid"},
        {"negative lastUid",
         R"({"id":"a","label":"","host":"h","port":1,"useTLS":false,"username":"u","password":"","enabled":true,"lastUid":-1})",
         DecodingErrorKind::dataCorrupted, "lastUid"},
        {"lastUid beyond 32 bits",
         R"({"id":"a","label":"","host":"h","port":1,"useTLS":false,"username":"u","password":"","enabled":true,"lastUid":4294967296})",
         DecodingErrorKind::dataCorrupted, "lastUid"},
        {"port as text",
         R"({"id":"a","label":"","host":"h","port":"993","useTLS":false,"username":"u","password":"","enabled":true,"lastUid":0})",
         DecodingErrorKind::typeMismatch, "port"},
        {"null password",
         R"({"id":"a","label":"","host":"h","port":1,"useTLS":false,"username":"u","password":null,"enabled":true,"lastUid":0})",
         DecodingErrorKind::valueNotFound, "password"},
    };
    testing::expectDecodingFailures<ImapAccount>(cases);
}

} // namespace
} // namespace tovrin
