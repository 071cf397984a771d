#pragma once

#include "core/model/EmailOtpRecord.hpp"
#include "core/model/SecretItem.hpp"
#include "core/model/TotpCode.hpp"
#include "core/model/TotpItem.hpp"
#include "core/text/L10n.hpp"
#include "panel/PanelRowActions.hpp"

#include <QUrl>
#include <optional>

class QMenu;

namespace tovrin {

// The rows' context menus, filled when the menu is about to open, so that
// entries which depend on the ticker (a current code) reflect that moment.
// Every action has an objectName, so tests and screen readers find it; Delete
// is flagged destructive for `RowContextMenu`.

void fillTotpRowMenu(QMenu& menu, const TotpItem& item, const std::optional<TotpCode>& code,
                     bool isSecretRevealed, const L10n& texts, const TotpRowActions& actions);

void fillEmailRowMenu(QMenu& menu, const std::optional<std::string>& code,
                      const std::optional<std::string>& link, const std::optional<QUrl>& linkUrl,
                      bool isAiConfigured, const L10n& texts, const EmailRowActions& actions);

void fillSecretRowMenu(QMenu& menu, const SecretItem& secret, const std::optional<TotpCode>& code,
                       bool isRevealed, const L10n& texts, const SecretRowActions& actions);

} // namespace tovrin
