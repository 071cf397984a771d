#pragma once

#include "core/base/Date.hpp"
#include "core/model/SecretItem.hpp"
#include "core/model/TotpCode.hpp"
#include "core/model/TotpItem.hpp"

#include <QObject>
#include <string>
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
    TotpCodeMap totpCodes_;
    TotpCodeMap secretTotpCodes_;
};

} // namespace tovrin
