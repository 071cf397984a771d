#pragma once

#include "settings/SettingsFieldFrame.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace tovrin {

class Scheduler;
class ScheduledTimer;
class SettingsInlineFieldIconButton;

// A masked field with reveal and copy buttons. With `requireAuthToReveal`
// a reveal, and a copy while hidden, first ask `onAuthorizeReveal`; its answer
// may come later (the system's prompt), and both buttons are disabled until
// it does. Hiding never asks. A revealed box stays revealed until the user
// hides it or the box leaves the screen.
class SettingsSecureFieldBox : public SettingsFieldFrame {
    Q_OBJECT

public:
    // Answers with true when the secret may be shown or copied.
    using Authorizer = std::function<void(std::function<void(bool authorized)>)>;
    using CopyAction = std::function<void(const QString& text)>;

    struct Options {
        QString placeholder;
        bool requireAuthToReveal = false;
        Authorizer onAuthorizeReveal;
        // None: no copy button.
        CopyAction onCopy;
        // Runs the copied state's reset; none: Qt's timers.
        std::shared_ptr<Scheduler> scheduler;
    };

    static constexpr std::chrono::milliseconds copiedStateDuration{1'500};

    explicit SettingsSecureFieldBox(Options options, QWidget* parent = nullptr);
    ~SettingsSecureFieldBox() override;

    bool isRevealed() const { return isRevealed_; }
    bool isAuthenticating() const { return isAuthenticating_; }
    bool justCopied() const { return justCopied_; }
    SettingsInlineFieldIconButton* revealButton() const { return revealButton_; }
    SettingsInlineFieldIconButton* copyButton() const { return copyButton_; }

    // The buttons' tooltips, in the language now in effect.
    void setHelpTexts(const QString& reveal, const QString& hide, const QString& copy);

    void toggleReveal();
    void copy();
    // Back to hidden, idle and not copied.
    void resetState();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void setRevealed(bool revealed);
    void authorize(std::function<void()> onApproval);
    void markCopied();
    void updateButtons();

    Options options_;
    QString revealHelpText_;
    QString hideHelpText_;
    QString copyHelpText_;
    SettingsInlineFieldIconButton* revealButton_;
    SettingsInlineFieldIconButton* copyButton_ = nullptr;
    bool isRevealed_ = false;
    bool isAuthenticating_ = false;
    bool justCopied_ = false;
    // Bumped by a reset, so an answer to an older prompt is dropped.
    int epoch_ = 0;
    std::vector<std::unique_ptr<ScheduledTimer>> copiedResets_;
};

} // namespace tovrin
