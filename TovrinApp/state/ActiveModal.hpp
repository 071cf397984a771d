#pragma once

#include "core/model/SecretItem.hpp"
#include "core/model/TotpItem.hpp"

#include <optional>
#include <variant>

namespace tovrin {

// Which inline editor the panel shows. Without an item an editor adds a new
// entry; with one it edits that entry.
class ActiveModal {
public:
    struct AddTotp {
        std::optional<TotpItem> item;
        bool operator==(const AddTotp&) const = default;
    };
    struct AddSecret {
        std::optional<SecretItem> item;
        CredentialKind kind = CredentialKind::kv;
        bool operator==(const AddSecret&) const = default;
    };

    ActiveModal() = default; // none

    static ActiveModal none() { return {}; }
    static ActiveModal addTotp(std::optional<TotpItem> item = std::nullopt);
    static ActiveModal addSecret(std::optional<SecretItem> item, CredentialKind kind);

    bool isNone() const { return std::holds_alternative<std::monostate>(value_); }
    // The editor's payload, or null when another editor (or none) is open.
    const AddTotp* totpEditor() const { return std::get_if<AddTotp>(&value_); }
    const AddSecret* secretEditor() const { return std::get_if<AddSecret>(&value_); }

    bool operator==(const ActiveModal&) const = default;

private:
    using Value = std::variant<std::monostate, AddTotp, AddSecret>;
    explicit ActiveModal(Value value) : value_(std::move(value)) {}

    Value value_;
};

} // namespace tovrin
