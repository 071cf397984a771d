#include "state/TotpTicker.hpp"

#include "core/totp/TotpEngine.hpp"

namespace tovrin {
namespace {

template <class Compute>
void insertCode(TotpCodeMap& codes, const std::string& id, Compute compute) {
    try {
        codes.insert_or_assign(id, compute());
    } catch (const TotpError&) {
        // A secret that is not Base32 gets no code; its row shows none.
    }
}

} // namespace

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

void TotpTicker::update(const std::vector<TotpItem>& totps, const std::vector<SecretItem>& secrets,
                        Date now) {
    TotpCodeMap codes;
    codes.reserve(totps.size());
    for (const auto& item : totps) {
        insertCode(codes, item.id, [&] { return TotpEngine::code(item, now); });
    }
    setTotpCodes(std::move(codes));

    TotpCodeMap secretCodes;
    for (const auto& secret : secrets) {
        auto normalized = TotpEngine::normalizeSecret(secret.totpSecret);
        if (normalized.empty()) {
            continue;
        }
        // A credential's second factor is always the common kind: six digits
        // every 30 s over SHA-1, whatever the credential's kind.
        insertCode(secretCodes, secret.id, [&] {
            return TotpEngine::codeForSecret(normalized, 6, 30, TotpAlgorithm::sha1, now);
        });
    }
    setSecretTotpCodes(std::move(secretCodes));
}

} // namespace tovrin
