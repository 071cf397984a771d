/*
 * Turns 2FA items and credentials into two maps of current codes by id, and signals a map only
 * when it differs from the last one. Each update builds its maps and caches afresh, so ids no
 * longer passed in drop out. A code is generated again only when its time step or one of its
 * inputs has changed; otherwise the cached one gets a new remaining time.
 */
#include "state/TotpTicker.hpp"

#include "core/totp/TotpEngine.hpp"

#include <algorithm>

namespace tovrin {

TotpTicker::TotpTicker(QObject* parent) : QObject(parent) {}

void TotpTicker::setTotpCodes(TotpCodeMap codes) {
    if (codes == totpCodes_) {
        return;
    }
    totpCodes_ = std::move(codes);
    emit totpCodesChanged(totpCodes_);
}

void TotpTicker::setSecretTotpCodes(TotpCodeMap codes) {
    if (codes == secretTotpCodes_) {
        return;
    }
    secretTotpCodes_ = std::move(codes);
    emit secretTotpCodesChanged(secretTotpCodes_);
}

void TotpTicker::computeCodes(TotpCodeMap& codes, StepCache& cache, StepCache& previous,
                              const std::string& id, std::string_view secret, std::int64_t digits,
                              std::int64_t period, TotpAlgorithm algorithm, Date now) {
    // The step as TotpEngine counts it.
    const std::int64_t seconds = std::max<std::int64_t>(secondsSinceEpoch(now), 0);
    // A period of zero or less counts as 1, which keeps the division below defined.
    const std::int64_t step = std::max<std::int64_t>(period, 1);
    // At 95 s with a 30 s period the counter is 3 and 95 % 30 is 5, so 25 s remain. The remaining
    // time runs from 30 down to 1 and never shows 0.
    const std::int64_t counter = seconds / step;

    StepCode entry;
    const auto cached = previous.find(id);
    if (cached != previous.end() && cached->second.counter == counter &&
        cached->second.digits == digits && cached->second.period == period &&
        cached->second.algorithm == algorithm && cached->second.secret == secret) {
        // Empties the entry in `previous`, which `update` replaces once its loop is done.
        entry = std::move(cached->second);
        if (entry.code) {
            entry.code->remainingSeconds = step - seconds % step;
        }
    } else {
        entry = StepCode{std::string(secret), digits, period, algorithm, counter, std::nullopt};
        try {
            entry.code = TotpEngine::codeForSecret(secret, digits, period, algorithm, now);
        } catch (const TotpError&) {
            // A secret that is not Base32 gets no code; its row shows none.
        }
    }
    if (entry.code) {
        codes.insert_or_assign(id, *entry.code);
    }
    // Stored even without a code, so an unusable secret is not tried again until the step or an
    // input changes.
    cache.insert_or_assign(id, std::move(entry));
}

void TotpTicker::update(const std::vector<TotpItem>& totps, const std::vector<SecretItem>& secrets,
                        Date now) {
    TotpCodeMap codes;
    codes.reserve(totps.size());
    StepCache cache;
    cache.reserve(totps.size());
    for (const auto& item : totps) {
        computeCodes(codes, cache, totpCache_, item.id, item.secret, item.digits, item.period,
                     item.algorithm, now);
    }
    totpCache_ = std::move(cache);
    setTotpCodes(std::move(codes));

    TotpCodeMap secretCodes;
    StepCache secretCache;
    for (const auto& secret : secrets) {
        // The cache compares this normalized form, so an edit that normalizes to the same text
        // keeps its code.
        const auto normalized = TotpEngine::normalizeSecret(secret.totpSecret);
        if (normalized.empty()) {
            continue;
        }
        // A credential's second factor is always the common kind: six digits
        // every 30 s over SHA-1, whatever the credential's kind.
        computeCodes(secretCodes, secretCache, secretCache_, secret.id, normalized, 6, 30,
                     TotpAlgorithm::sha1, now);
    }
    secretCache_ = std::move(secretCache);
    setSecretTotpCodes(std::move(secretCodes));
}

} // namespace tovrin
