/*
 * Builds TOTP entries, derives the texts shown for them and maps them to JSON. Input reaches an
 * item by two routes: the long constructor trims and clamps it, while decoding fills a
 * default-constructed item with the stored values untouched. The title feeds the reference URI,
 * which in turn feeds the command line, so a change to the title reaches both. The three JSON
 * functions share one list of eleven keys, which must stay in step.
 */
#include "core/model/TotpItem.hpp"

#include "core/base/Text.hpp"
#include "core/model/CliCommand.hpp"
#include "core/model/ItemSearch.hpp"
#include "core/totp/TotpEngine.hpp"

#include <algorithm>

namespace tovrin {

TotpAlgorithm parseTotpAlgorithm(std::optional<std::string_view> name) {
    if (!name) {
        return TotpAlgorithm::sha1;
    }
    const std::string upper = text::uppercased(text::trimmed(*name));
    if (upper == "SHA256" || upper == "SHA-256") {
        return TotpAlgorithm::sha256;
    }
    if (upper == "SHA512" || upper == "SHA-512") {
        return TotpAlgorithm::sha512;
    }
    // An unknown name such as "MD5" also ends here, so a caller cannot tell it from an absent one.
    return TotpAlgorithm::sha1;
}

// Inside the initialisers the bare names in parentheses are the parameters, not the fields.
// Out-of-range numbers are pulled to the nearest bound without an error: 12 digits become 10, a
// period of 0 becomes 5.
TotpItem::TotpItem(std::string id, std::string_view issuer, std::string_view account,
                   std::string_view secret, std::int64_t digits, std::int64_t period,
                   TotpAlgorithm algorithm, bool favorite, std::vector<std::string> tags,
                   Date createdAt, Date updatedAt)
    : id(std::move(id)), issuer(text::trimmed(issuer)), account(text::trimmed(account)),
      secret(TotpEngine::normalizeSecret(secret)), digits(std::clamp<std::int64_t>(digits, 4, 10)),
      period(std::clamp<std::int64_t>(period, 5, 300)), algorithm(algorithm), favorite(favorite),
      tags(std::move(tags)), createdAt(createdAt), updatedAt(updatedAt) {}

std::string TotpItem::displayName() const {
    if (!issuer.empty()) {
        return issuer;
    }
    if (!account.empty()) {
        return account;
    }
    return "2FA";
}

std::string TotpItem::subtitle() const {
    // With just one of the two set, displayName() already shows it, so the second line gives the
    // code's parameters instead.
    if (!issuer.empty() && !account.empty()) {
        return account;
    }
    return std::to_string(digits) + " 位 · " + std::to_string(period) + "s";
}

std::string TotpItem::referenceURI() const {
    // The account takes part only when the issuer is empty; editing whichever name is shown
    // changes the reference.
    return "tovrin://totp/" + displayName();
}

std::string TotpItem::cliCommand() const {
    // The namespace is spelled out because the member of the same name would otherwise hide the
    // free function.
    return tovrin::cliCommand(referenceURI());
}

bool TotpItem::matches(std::string_view query) const {
    return itemMatchesQuery(query, {issuer, account}, tags, id);
}

TotpItem json::Codec<TotpItem>::decode(const Value& value) {
    const ObjectReader reader(value);
    // Starts from the default constructor to bypass the clamping one: matches() compares the
    // stored values directly and would disagree with a decode that altered them.
    TotpItem item;
    item.id = reader.required<std::string>("id");
    item.issuer = reader.required<std::string>("issuer");
    item.account = reader.required<std::string>("account");
    item.secret = reader.required<std::string>("secret");
    item.digits = reader.required<std::int64_t>("digits");
    item.period = reader.required<std::int64_t>("period");
    item.algorithm = reader.required<TotpAlgorithm>("algorithm");
    item.favorite = reader.required<bool>("favorite");
    item.tags = reader.required<std::vector<std::string>>("tags");
    item.createdAt = reader.required<Date>("createdAt");
    item.updatedAt = reader.required<Date>("updatedAt");
    return item;
}

bool json::Codec<TotpItem>::matches(const Value& value, const TotpItem& item) {
    const ObjectReader reader(value);
    // Stops at the first difference. A new field has to be added here too, or a change in it would
    // go unnoticed.
    return reader.requiredMatches("id", item.id) && reader.requiredMatches("issuer", item.issuer) &&
           reader.requiredMatches("account", item.account) &&
           reader.requiredMatches("secret", item.secret) &&
           reader.requiredMatches("digits", item.digits) &&
           reader.requiredMatches("period", item.period) &&
           reader.requiredMatches("algorithm", item.algorithm) &&
           reader.requiredMatches("favorite", item.favorite) &&
           reader.requiredMatches("tags", item.tags) &&
           reader.requiredMatches("createdAt", item.createdAt) &&
           reader.requiredMatches("updatedAt", item.updatedAt);
}

void json::Codec<TotpItem>::encode(Writer& writer, const TotpItem& item) {
    ObjectWriter(writer)
        .set("id", item.id)
        .set("issuer", item.issuer)
        .set("account", item.account)
        .set("secret", item.secret)
        .set("digits", item.digits)
        .set("period", item.period)
        .set("algorithm", item.algorithm)
        .set("favorite", item.favorite)
        .set("tags", item.tags)
        .set("createdAt", item.createdAt)
        .set("updatedAt", item.updatedAt)
        .write();
}

} // namespace tovrin
