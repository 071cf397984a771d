/*
 * Gives the import and export tests a comparable view of items. fieldsOf reduces items to the
 * fields that matter, makeItem goes the other way, and totpFailure turns a thrown TotpError into a
 * value; the PrintTo functions make failed comparisons readable.
 */
#pragma once

#include "core/model/TotpItem.hpp"
#include "core/totp/TotpError.hpp"

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace tovrin {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to live in the namespace of
// TotpError, not in testing.
inline void PrintTo(const TotpError& error, std::ostream* out) {
    *out << error.description();
}

} // namespace tovrin

namespace tovrin::testing {

// The fields of an item that survive export and import; ids and dates are
// new on every import.
struct TotpItemFields {
    // Tests fill this struct by position, so the order of the members matters; trailing ones left
    // out get 6 digits, period 30 and SHA-1.
    std::string issuer;
    std::string account;
    std::string secret;
    std::int64_t digits = 6;
    std::int64_t period = 30;
    TotpAlgorithm algorithm = TotpAlgorithm::sha1;
    bool operator==(const TotpItemFields&) const = default;
};

inline TotpItemFields fieldsOf(const TotpItem& item) {
    return {item.issuer, item.account, item.secret, item.digits, item.period, item.algorithm};
}

inline std::vector<TotpItemFields> fieldsOf(const std::vector<TotpItem>& items) {
    std::vector<TotpItemFields> fields;
    for (const TotpItem& item : items) {
        fields.push_back(fieldsOf(item));
    }
    return fields;
}

inline void PrintTo(const TotpItemFields& fields, std::ostream* out) {
    *out << "{" << fields.issuer << " | " << fields.account << " | " << fields.secret << " | "
         << fields.digits << " | " << fields.period << " | " << rawValue(fields.algorithm) << "}";
}

inline TotpItem makeItem(const TotpItemFields& fields, Date time = Date()) {
    // The id depends only on issuer and account, so two items with the same pair share it.
    return TotpItem("id-" + fields.issuer + fields.account, fields.issuer, fields.account,
                    fields.secret, fields.digits, fields.period, fields.algorithm, false, {}, time,
                    time);
}

// The TotpError a call throws, or nothing when it returns.
inline std::optional<TotpError> totpFailure(const std::function<void()>& call) {
    // Exceptions of other types pass through to the test.
    try {
        call();
    } catch (const TotpError& error) {
        return error;
    }
    return std::nullopt;
}

inline const Clock fixedClock = [] { return dateFromSeconds(1'700'000'000); };

} // namespace tovrin::testing
