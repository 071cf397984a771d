#pragma once

#include <string>

namespace tovrin {

// What a copy came from, so that the one row (and the one control in it)
// that offered it can show its copied state.
enum class CopyTargetKind {
    totpCode,
    totpAiCommand,
    emailCode,
    secretValue,
    secretUsername,
    secretTotpCode,
    secretAiCommand,
};

struct CopyTarget {
    CopyTargetKind kind = CopyTargetKind::totpCode;
    std::string id; // the item's or the mail record's id

    bool operator==(const CopyTarget&) const = default;
};

// Whether a copy is sensitive: marked so for clipboard managers and, when
// the settings ask for a delay, cleared after it.
enum class AutoClear { afterDelay, never };

// The field of a credential that a copy takes.
enum class SecretField { value, username, totpCode };

// The kind of a row in the panel's lists, with the item's id.
enum class RowKind { totp, email, secret };

struct RowKey {
    RowKind kind = RowKind::totp;
    std::string id;

    auto operator<=>(const RowKey&) const = default;
};

// The row whose control a copy marks.
inline RowKey copiedRow(const CopyTarget& target) {
    switch (target.kind) {
    case CopyTargetKind::totpCode:
    case CopyTargetKind::totpAiCommand:
        return {RowKind::totp, target.id};
    case CopyTargetKind::emailCode:
        return {RowKind::email, target.id};
    case CopyTargetKind::secretValue:
    case CopyTargetKind::secretUsername:
    case CopyTargetKind::secretTotpCode:
    case CopyTargetKind::secretAiCommand:
        break;
    }
    return {RowKind::secret, target.id};
}

} // namespace tovrin
