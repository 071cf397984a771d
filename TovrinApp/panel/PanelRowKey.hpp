#pragma once

#include "state/CopyTarget.hpp"
#include "state/MainTab.hpp"

#include <QString>
#include <string>

namespace tovrin {

// The text form of a row's key: the row widget's object name, the list's
// row id and the key of its reveal strip's transition.
inline std::string rowKeyText(const RowKey& key) {
    switch (key.kind) {
    case RowKind::totp:
        return "totp-" + key.id;
    case RowKind::email:
        return "email-" + key.id;
    case RowKind::secret:
        return "sec-" + key.id;
    }
    return key.id;
}

inline QString rowKeyName(const RowKey& key) {
    return QString::fromStdString(rowKeyText(key));
}

// The tab whose list shows rows of `kind`.
inline MainTab tabOf(RowKind kind) {
    switch (kind) {
    case RowKind::totp:
        return MainTab::totp;
    case RowKind::email:
        return MainTab::email;
    case RowKind::secret:
        break;
    }
    return MainTab::secrets;
}

} // namespace tovrin
