#pragma once

#include "core/base/Date.hpp"
#include "core/model/SecretItem.hpp"
#include "core/model/TotpCode.hpp"
#include "core/model/TotpItem.hpp"

#include <QObject>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tovrin {

using TotpCodeMap = std::unordered_map<std::string, TotpCode>;

// The current TOTP codes: by item id for every TOTP item, and by credential
// id for every credential with a TOTP secret. A map is replaced and its
// signal emitted only when it really changed, so a refresh within the same
// second repaints nothing.
class TotpTicker : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        tovrin::TotpCodeMap totpCodes READ totpCodes WRITE setTotpCodes NOTIFY totpCodesChanged)
    Q_PROPERTY(tovrin::TotpCodeMap secretTotpCodes READ secretTotpCodes WRITE setSecretTotpCodes
                   NOTIFY secretTotpCodesChanged)

public:
    explicit TotpTicker(QObject* parent = nullptr);

    const TotpCodeMap& totpCodes() const { return totpCodes_; }
    const TotpCodeMap& secretTotpCodes() const { return secretTotpCodes_; }
    void setTotpCodes(TotpCodeMap codes);
    void setSecretTotpCodes(TotpCodeMap codes);

    // Codes at `now`. An item or credential whose code cannot be computed
    // gets no entry; of two items with one id the later stands.
    void update(const std::vector<TotpItem>& totps, const std::vector<SecretItem>& secrets,
                Date now);

signals:
    void totpCodesChanged(const tovrin::TotpCodeMap& codes);
    void secretTotpCodesChanged(const tovrin::TotpCodeMap& codes);

private:
    // A code changes only when its time step does: within a step the tick
    // recomputes the remaining seconds alone, not the HMAC.
    struct StepCode {
        std::string secret;
        std::int64_t digits = 0;
        std::int64_t period = 0;
        TotpAlgorithm algorithm = TotpAlgorithm::sha1;
        std::int64_t counter = 0;
        std::optional<TotpCode> code; // none: the secret is not Base32
    };
    using StepCache = std::unordered_map<std::string, StepCode>;

    static void computeCodes(TotpCodeMap& codes, StepCache& cache, StepCache& previous,
                             const std::string& id, std::string_view secret, std::int64_t digits,
                             std::int64_t period, TotpAlgorithm algorithm, Date now);

    TotpCodeMap totpCodes_;
    TotpCodeMap secretTotpCodes_;
    StepCache totpCache_;
    StepCache secretCache_;
};

} // namespace tovrin
