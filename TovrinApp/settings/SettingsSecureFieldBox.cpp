/*
 * Wraps a password line edit with a reveal button and, if a copy handler is given, a copy button.
 * When authorization is required, revealing and copying a hidden value both go through
 * authorize(), which locks the buttons until the answer arrives. Every state change ends in
 * updateButtons(), the one place that derives the buttons' look from the flags. Hiding the widget
 * resets everything and makes answers still under way count for nothing.
 */
#include "settings/SettingsSecureFieldBox.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "settings/SettingsInlineFieldIconButton.hpp"
#include "state/QtScheduler.hpp"
#include "state/WhileAlive.hpp"

#include <QHBoxLayout>
#include <QLineEdit>

namespace tovrin {

// The base class is initialised first, so the placeholder is read before the options are moved
// away.
SettingsSecureFieldBox::SettingsSecureFieldBox(Options options, QWidget* parent)
    : SettingsFieldFrame(options.placeholder, parent), options_(std::move(options)) {
    if (!options_.scheduler) {
        options_.scheduler = std::make_shared<QtScheduler>();
    }
    lineEdit()->setEchoMode(QLineEdit::Password);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(9, 0, 5, 0);
    row->setSpacing(4);
    row->addWidget(lineEdit(), 1);
    revealButton_ = new SettingsInlineFieldIconButton(QStringLiteral("eye"), {}, this);
    revealButton_->setObjectName(QStringLiteral("revealButton"));
    row->addWidget(revealButton_);
    connect(revealButton_, &QAbstractButton::clicked, this, &SettingsSecureFieldBox::toggleReveal);
    if (options_.onCopy) {
        copyButton_ = new SettingsInlineFieldIconButton(QStringLiteral("doc.on.doc"), {}, this);
        copyButton_->setObjectName(QStringLiteral("copyButton"));
        row->addWidget(copyButton_);
        connect(copyButton_, &QAbstractButton::clicked, this, &SettingsSecureFieldBox::copy);
    }
    connect(lineEdit(), &QLineEdit::textChanged, this, &SettingsSecureFieldBox::updateButtons);
    updateButtons();
}

SettingsSecureFieldBox::~SettingsSecureFieldBox() = default;

void SettingsSecureFieldBox::setHelpTexts(const QString& reveal, const QString& hide,
                                          const QString& copy) {
    revealHelpText_ = reveal;
    hideHelpText_ = hide;
    copyHelpText_ = copy;
    updateButtons();
}

void SettingsSecureFieldBox::authorize(std::function<void()> onApproval) {
    // Set before the request goes out, so that even an answer given during the call finds the flag
    // set and clears it.
    isAuthenticating_ = true;
    updateButtons();
    // Remembers the current round. If resetState() has raised epoch_ from 3 to 4 meanwhile, the
    // answer to round 3 is dropped, so a late approval cannot reveal or copy after the box was
    // hidden.
    const int epoch = epoch_;
    options_.onAuthorizeReveal(
        whileAlive(this, [this, epoch, onApproval = std::move(onApproval)](bool authorized) {
            if (epoch_ != epoch) {
                return;
            }
            if (authorized) {
                onApproval();
            }
            isAuthenticating_ = false;
            updateButtons();
        }));
}

void SettingsSecureFieldBox::toggleReveal() {
    // Hiding needs no authorization, even on a guarded box.
    if (isRevealed_) {
        setRevealed(false);
        return;
    }
    if (options_.requireAuthToReveal) {
        // Without an authoriser a guarded box stays hidden.
        if (options_.onAuthorizeReveal) {
            authorize([this] { setRevealed(true); });
        }
        return;
    }
    setRevealed(true);
}

void SettingsSecureFieldBox::copy() {
    if (!options_.onCopy) {
        return;
    }
    // Taken before any authorization, so the value copied is the one present at the click.
    const QString value = text();
    // A value that is already revealed is copied without asking again.
    if (options_.requireAuthToReveal && !isRevealed_) {
        // Without an authoriser a guarded box copies nothing.
        if (options_.onAuthorizeReveal) {
            authorize([this, value] {
                options_.onCopy(value);
                markCopied();
            });
        }
        return;
    }
    options_.onCopy(value);
    markCopied();
}

void SettingsSecureFieldBox::markCopied() {
    justCopied_ = true;
    updateButtons();
    // Each copy runs its own reset: the first one also ends a later copy's
    // checkmark.
    std::erase_if(copiedResets_, [](const auto& timer) { return !timer->isActive(); });
    copiedResets_.push_back(options_.scheduler->after(
        std::chrono::duration_cast<Scheduler::Duration>(copiedStateDuration), [this] {
            justCopied_ = false;
            updateButtons();
        }));
}

void SettingsSecureFieldBox::setRevealed(bool revealed) {
    isRevealed_ = revealed;
    lineEdit()->setEchoMode(revealed ? QLineEdit::Normal : QLineEdit::Password);
    // The revealed value is set in a monospaced font, the masked one in the system font at the
    // same size.
    lineEdit()->setFont(revealed ? DesignFont::monospaced(12) : DesignFont::system(12));
    updateButtons();
}

void SettingsSecureFieldBox::resetState() {
    // Must be raised along with clearing the authentication flag, or an older answer could still
    // act on the box.
    ++epoch_;
    copiedResets_.clear();
    isAuthenticating_ = false;
    justCopied_ = false;
    setRevealed(false);
}

void SettingsSecureFieldBox::hideEvent(QHideEvent* event) {
    SettingsFieldFrame::hideEvent(event);
    resetState();
}

void SettingsSecureFieldBox::updateButtons() {
    const bool hasText = !text().isEmpty();
    // An emptied box that is still revealed keeps the button, so that it can be masked again.
    revealButton_->setVisible(hasText || isRevealed_);
    revealButton_->setSymbol(isRevealed_ ? QStringLiteral("eye.slash") : QStringLiteral("eye"));
    revealButton_->setHelpText(isRevealed_ ? hideHelpText_ : revealHelpText_);
    revealButton_->setEnabled(!isAuthenticating_);
    // Null when no copy handler was given.
    if (copyButton_) {
        copyButton_->setVisible(hasText);
        copyButton_->setSymbol(justCopied_ ? QStringLiteral("checkmark")
                                           : QStringLiteral("doc.on.doc"));
        copyButton_->setHelpText(copyHelpText_);
        copyButton_->setEnabled(!isAuthenticating_);
    }
}

} // namespace tovrin
