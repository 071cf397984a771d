#include "state/ActiveModal.hpp"

namespace tovrin {

// The item is moved into the variant; an empty one still opens the editor, unlike none().
ActiveModal ActiveModal::addTotp(std::optional<TotpItem> item) {
    return ActiveModal(AddTotp{std::move(item)});
}

ActiveModal ActiveModal::addSecret(std::optional<SecretItem> item, CredentialKind kind) {
    return ActiveModal(AddSecret{std::move(item), kind});
}

} // namespace tovrin
