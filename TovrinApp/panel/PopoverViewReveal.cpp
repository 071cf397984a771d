// The reveal of stored secrets in rows and the add menu.
#include "DesignSystem/PanelHoverHeaderState.hpp"
#include "panel/AddHeaderCircleButton.hpp"
#include "panel/MenuSymbolIcon.hpp"
#include "panel/PanelListView.hpp"
#include "panel/PanelText.hpp"
#include "panel/PopoverView.hpp"
#include "panel/RevealTransitions.hpp"
#include "state/AppStore.hpp"
#include "state/Scheduler.hpp"

#include <QMenu>

namespace tovrin {

namespace {

// TOTP items and secrets share the timer map and the transitions, so the prefix keeps equal ids
// apart: id 7 gives totp-7 for the one and sec-7 for the other.
std::string revealKey(const std::string& id, bool isTotp) {
    return (isTotp ? "totp-" : "sec-") + id;
}

} // namespace

qreal PopoverView::revealShown(const std::string& key) const {
    return revealTransitions_->shown(key);
}

std::set<std::string>& PopoverView::revealedIds(RevealKind kind) {
    return kind == RevealKind::totp ? revealedTotpIds_ : revealedSecretIds_;
}

// Hiding happens at once, while showing goes through the authentication prompt. The id is recorded
// on approval, so a second toggle while the prompt is up asks again rather than hiding.
void PopoverView::toggleTotpReveal(const TotpItem& item) {
    if (revealedTotpIds_.contains(item.id)) {
        hideReveal(item.id, RevealKind::totp);
        return;
    }
    revealAfterAuthentication(item.id, RevealKind::totp);
}

void PopoverView::toggleSecretReveal(const SecretItem& sec) {
    if (revealedSecretIds_.contains(sec.id)) {
        hideReveal(sec.id, RevealKind::secret);
        return;
    }
    revealAfterAuthentication(sec.id, RevealKind::secret);
}

void PopoverView::revealAfterAuthentication(const std::string& id, RevealKind kind) {
    const QPointer<PopoverView> self(this);
    store_.authenticateForReveal([self, id, kind](bool approved) {
        // Nothing is recorded while the prompt is up; a lock meanwhile makes
        // the approval moot.
        if (!self || !approved || self->store_.isLocked()) {
            return;
        }
        self->revealedIds(kind).insert(id);
        self->scheduleRevealAutoHide(id, kind);
        self->revealsChanged(kind);
        self->revealTransitions_->show(revealKey(id, kind == RevealKind::totp));
    });
}

// Starts the countdown that hides a row by itself. The deadline is stored beside the timer, so
// hideExpiredReveals() can hide a row whose time is up even if its timer has not fired yet.
void PopoverView::scheduleRevealAutoHide(const std::string& id, RevealKind kind) {
    const std::string key = revealKey(id, kind == RevealKind::totp);
    const QPointer<PopoverView> self(this);
    RevealTimer entry;
    entry.deadline = store_.services().clock->sinceBoot() +
                     std::chrono::duration_cast<std::chrono::nanoseconds>(revealAutoHideDelay);
    // An earlier countdown for this row is cancelled first, or it could hide the strip before the
    // new delay has run out.
    if (const auto it = revealHideTasks_.find(key); it != revealHideTasks_.end()) {
        retireTimer(std::move(it->second.timer));
    }
    entry.timer = store_.services().scheduler->after(revealAutoHideDelay, [self, id, kind] {
        if (self) {
            const std::string hidden = id; // the callback's copy goes with its timer
            self->hideReveal(hidden, kind);
        }
    });
    revealHideTasks_[key] = std::move(entry);
}

// The hiding toggles, the timer callback and hideExpiredReveals() all end here. id must not refer
// to an element of the revealed sets: it is read again after the erase, to build the transition's
// key.
void PopoverView::hideReveal(const std::string& id, RevealKind kind) {
    const auto it = revealHideTasks_.find(revealKey(id, kind == RevealKind::totp));
    if (it != revealHideTasks_.end()) {
        retireTimer(std::move(it->second.timer));
        revealHideTasks_.erase(it);
    }
    if (revealedIds(kind).erase(id) > 0) {
        revealsChanged(kind);
        revealTransitions_->hide(revealKey(id, kind == RevealKind::totp));
    }
}

void PopoverView::retireTimer(std::unique_ptr<ScheduledTimer> timer) {
    if (!timer) {
        return;
    }
    // The timer may be the one whose callback runs now: it is cancelled at
    // once and destroyed only after the callback has returned.
    timer->cancel();
    // The empty lambda only carries the timer to the event loop, which destroys it with the call.
    // A shared pointer keeps the lambda copyable, as a unique one would not.
    QMetaObject::invokeMethod(
        this, [retired = std::shared_ptr<ScheduledTimer>(std::move(timer))] {},
        Qt::QueuedConnection);
}

// Rows are compared with the clock rather than with their timers: a deadline of 130 s is hidden at
// 130 s but not at 129 s.
void PopoverView::hideExpiredReveals() {
    const auto now = store_.services().clock->sinceBoot();
    // Expired ids are copied out first because hideReveal() erases from the very sets being
    // walked, which would invalidate the loop's iterator and its reference to the id.
    std::vector<std::pair<std::string, RevealKind>> expired;
    for (const RevealKind kind : {RevealKind::totp, RevealKind::secret}) {
        for (const std::string& id : revealedIds(kind)) {
            const auto it = revealHideTasks_.find(revealKey(id, kind == RevealKind::totp));
            if (it != revealHideTasks_.end() && it->second.deadline <= now) {
                expired.emplace_back(id, kind);
            }
        }
    }
    for (const auto& [id, kind] : expired) {
        hideReveal(id, kind);
    }
}

void PopoverView::resetReveals() {
    for (auto& [key, entry] : revealHideTasks_) {
        retireTimer(std::move(entry.timer));
    }
    revealHideTasks_.clear();
    const bool hadTotp = !revealedTotpIds_.empty();
    const bool hadSecret = !revealedSecretIds_.empty();
    revealedSecretIds_.clear();
    revealedTotpIds_.clear();
    // Clearing the transitions emits changed for each strip, so the ids are gone by then and a
    // listener finds no row still revealed.
    revealTransitions_->clear();
    if (hadTotp) {
        revealsChanged(RevealKind::totp);
    }
    if (hadSecret) {
        revealsChanged(RevealKind::secret);
    }
}

void PopoverView::revealsChanged(RevealKind kind) {
    // Heights change with a strip: the list lays itself out again, keeping
    // every row widget.
    refreshList(kind == RevealKind::totp ? MainTab::totp : MainTab::secrets, false);
}

std::unique_ptr<QMenu> PopoverView::buildAddMenu() {
    // The menu has both a parent and an owning pointer. The pointer must let go before the view is
    // destroyed, or both would delete the menu.
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName("addMenu");
    const L10n L = store_.l10n();
    const QColor iconColor = menu->palette().color(QPalette::WindowText);
    const auto add = [&](const char* objectName, const QString& title, const char* symbol,
                         std::function<void()> action) {
        QAction* entry =
            menu->addAction(menuSymbolIcon(QString::fromLatin1(symbol), iconColor), title);
        entry->setObjectName(QString::fromLatin1(objectName));
        connect(entry, &QAction::triggered, this, std::move(action));
    };
    add("scanQR", qtText(L.scanQR()), "qrcode.viewfinder", [this] { store_.scanScreenQR(); });
    add("scanClipboard", QString::fromStdString(L.pick("剪贴板识别", "Scan Clipboard")),
        "doc.on.clipboard", [this] { store_.scanClipboardQR(); });
    menu->addSeparator();
    add("addTwoFA", qtText(L.addTwoFA()), "key.fill",
        [this] { store_.setActiveModal(ActiveModal::addTotp()); });
    add("addKVSecret", qtText(L.addKVSecret()), "key.horizontal", [this] {
        store_.setActiveModal(ActiveModal::addSecret(std::nullopt, CredentialKind::kv));
    });
    add("addLogin", qtText(L.addLogin()), "person.badge.key", [this] {
        store_.setActiveModal(ActiveModal::addSecret(std::nullopt, CredentialKind::login));
    });
    return menu;
}

void PopoverView::showAddMenu() {
    std::unique_ptr<QMenu> menu = buildAddMenu();
    // The panel would close on losing focus to the menu.
    if (store_.onRequestSuppressAutoDismiss) {
        store_.onRequestSuppressAutoDismiss(true);
    }
    // The face rectangle is in the button's own coordinates: a left of 4 and a bottom of 30 give
    // the point (4, 36), which is then mapped to the screen.
    const QRectF face = addButton_->faceRect();
    const QPoint below =
        addButton_->mapToGlobal(QPoint(qRound(face.left()), qRound(face.bottom() + 6)));
    // exec() runs its own event loop until the menu closes, so the suppression above holds for
    // that long and is lifted only afterwards.
    menu->exec(below);
    if (store_.onRequestSuppressAutoDismiss) {
        store_.onRequestSuppressAutoDismiss(false);
    }
    hoverHeader_->setHover("add", false);
}

} // namespace tovrin
