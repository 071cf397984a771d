#pragma once

#include "core/model/EmailOtpRecord.hpp"
#include "core/model/SecretItem.hpp"
#include "core/model/TotpItem.hpp"
#include "panel/PanelRowActions.hpp"

namespace tovrin {

class AppStore;
class PanelHoverHeaderState;

// What each row's closures do: the store operation each control stands for,
// bound to one item. The header's hover state hears of the row's controls.
class PopoverRowBindings {
public:
    PopoverRowBindings(AppStore& store, PanelHoverHeaderState& hover)
        : store_(store), hover_(hover) {}

    TotpRowActions totpRowActions(const TotpItem& item) const;
    EmailRowActions emailRowActions(const EmailOtpRecord& record) const;
    SecretRowActions secretRowActions(const SecretItem& secret) const;

private:
    AppStore& store_;
    PanelHoverHeaderState& hover_;
};

} // namespace tovrin
