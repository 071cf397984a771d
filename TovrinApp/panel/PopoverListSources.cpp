/*
 * Turns the store's items into list rows for the three tabs. rederive() takes a fresh list from
 * the store; rowHeight(), createRow() and bindRow() then serve the view from that list. Selection,
 * copied mark and reveal state are not kept with the items but read at bind time, so a rebind is
 * enough when just these change.
 */
#include "panel/PopoverListSources.hpp"

#include "panel/EmailRowView.hpp"
#include "panel/PopoverRowBindings.hpp"
#include "panel/RevealTransitions.hpp"
#include "panel/SecretRowView.hpp"
#include "panel/TotpRowView.hpp"
#include "state/AppStore.hpp"

namespace tovrin {

namespace {

// Which control of the row shows the copied state, if any.
std::optional<CopyTargetKind> copiedIn(const AppStore& store, const RowKey& row) {
    const auto& target = store.clipboard().copiedTarget();
    // The store has one copied target for the whole panel. The key holds kind and id, so a copied
    // TOTP entry does not mark a secret that happens to have the same id.
    if (target && copiedRow(*target) == row) {
        return target->kind;
    }
    return std::nullopt;
}

} // namespace

// This and revealShown() are template members defined outside the header, so they are instantiated
// here for the classes below; a use from another source file would not find the definition.
template <class Item> bool StoreListSource<Item>::isRevealed(int index) const {
    return store_.revealGate().isRevealed(key(index));
}

template <class Item> qreal StoreListSource<Item>::revealShown(int index) const {
    return transitions_.shown(key(index));
}

void TotpListSource::rederive() {
    items_ = store_.sortedTotps();
}

int TotpListSource::rowHeight(int index, int width) const {
    // Height and bindRow() both take revealShown() as the strip's current extent; with different
    // values the row's content could stop matching its slot during a transition.
    return TotpRowView::heightFor(item(index), revealShown(index), width);
}

QWidget* TotpListSource::createRow(QWidget* parent) {
    return new TotpRowView(store_.ticker(), parent);
}

void TotpListSource::bindRow(QWidget* row, int index) {
    const TotpItem& totp = item(index);
    // The cast is unchecked: the row must come from this source's own createRow().
    static_cast<TotpRowView*>(row)->bind({.item = totp,
                                          .isSelected = index == store_.selectedIndex(),
                                          .copied = copiedIn(store_, key(index)),
                                          .isSecretRevealed = isRevealed(index),
                                          .secretShown = revealShown(index)},
                                         store_.l10n(), bindings_.totpRowActions(totp));
}

void EmailListSource::rederive() {
    items_ = store_.visibleEmails();
}

int EmailListSource::rowHeight(int, int) const {
    // Mail rows are bound without a reveal state, so neither index nor width matters.
    return EmailRowView::heightFor();
}

QWidget* EmailListSource::createRow(QWidget* parent) {
    return new EmailRowView(parent);
}

void EmailListSource::bindRow(QWidget* row, int index) {
    const EmailOtpRecord& record = item(index);
    static_cast<EmailRowView*>(row)->bind(
        {.email = record,
         .isSelected = index == store_.selectedIndex(),
         .isExtracting = store_.aiExtractingIds().contains(record.id),
         .copied = copiedIn(store_, key(index)),
         .isAiConfigured = store_.vault().aiConfig.isConfigured(),
         .now = store_.now()},
        store_.l10n(), bindings_.emailRowActions(record));
}

void SecretListSource::rederive() {
    items_ = store_.sortedSecrets();
}

int SecretListSource::rowHeight(int index, int width) const {
    return SecretRowView::heightFor(item(index), revealShown(index), width);
}

QWidget* SecretListSource::createRow(QWidget* parent) {
    return new SecretRowView(store_.ticker(), parent);
}

void SecretListSource::bindRow(QWidget* row, int index) {
    const SecretItem& secret = item(index);
    static_cast<SecretRowView*>(row)->bind({.secret = secret,
                                            .isSelected = index == store_.selectedIndex(),
                                            .copied = copiedIn(store_, key(index)),
                                            .isRevealed = isRevealed(index),
                                            .valueShown = revealShown(index)},
                                           store_.l10n(), bindings_.secretRowActions(secret));
}

} // namespace tovrin
