#include "settings/MailAccountRow.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/FadeMoveTransition.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "core/model/ImapAccount.hpp"
#include "core/text/L10n.hpp"
#include "settings/SettingsCompactToggle.hpp"
#include "settings/SettingsIconActionButton.hpp"
#include "settings/SettingsLabel.hpp"
#include "settings/SettingsPage.hpp"
#include "settings/SettingsPillButton.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tovrin {

// The tinted box behind a revealed password.
class MailAccountRow::Strip : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const DesignPalette palette = DesignPalette::of(*this);
        const SurfaceShape shape = SurfaceShape::roundedRect(8);
        shape.fill(painter, rect(),
                   DesignPalette::withOpacity(palette.primary, palette.byScheme(0.06, 0.035)));
        shape.strokeInside(
            painter, rect(),
            DesignPalette::withOpacity(palette.primary, palette.byScheme(0.11, 0.07)), 0.6);
    }
};

// The last error, in the scheme's red.
class MailAccountRow::ErrorLabel : public QLabel {
public:
    explicit ErrorLabel(QWidget* parent) : QLabel(parent) { applyRed(); }

protected:
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::PaletteChange && !applying_) {
            applyRed();
        }
    }

private:
    void applyRed() {
        QPalette palette = this->palette();
        const QColor red = DesignPalette::of(*this).red;
        if (palette.color(QPalette::WindowText) != red) {
            applying_ = true;
            palette.setColor(QPalette::WindowText, red);
            setPalette(palette);
            applying_ = false;
        }
    }

    bool applying_ = false;
};

MailAccountRow::MailAccountRow(std::string accountId, QWidget* parent)
    : QWidget(parent), accountId_(std::move(accountId)) {
    setObjectName(QStringLiteral("mailAccountRow_") + qtText(accountId_));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    toggle_ = new SettingsCompactToggle(false, this);
    toggle_->setObjectName(QStringLiteral("accountToggle"));
    connect(toggle_, &QAbstractButton::clicked, this, &MailAccountRow::toggleRequested);
    header->addWidget(toggle_);

    auto* info = new QVBoxLayout;
    info->setSpacing(2);
    name_ = new SettingsLabel({}, DesignFont::system(12.5, QFont::DemiBold),
                              SettingsLabel::Tone::primary, this);
    name_->setObjectName(QStringLiteral("accountName"));
    address_ = new SettingsLabel({}, DesignFont::system(11), SettingsLabel::Tone::secondary, this);
    address_->setObjectName(QStringLiteral("accountAddress"));
    name_->setElideMode(Qt::ElideRight);
    address_->setElideMode(Qt::ElideMiddle);
    error_ = new ErrorLabel(this);
    error_->setFont(DesignFont::system(10.5));
    error_->setObjectName(QStringLiteral("accountError"));
    error_->setWordWrap(true);
    error_->setMaximumHeight(error_->fontMetrics().lineSpacing() * 2 + 2);
    for (QLabel* label : std::initializer_list<QLabel*>{name_, address_, error_}) {
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(40);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        info->addWidget(label);
    }
    header->addLayout(info, 1);
    header->addSpacing(8);

    reveal_ = new SettingsIconActionButton(QStringLiteral("eye"), {}, false, this);
    reveal_->setObjectName(QStringLiteral("accountRevealButton"));
    connect(reveal_, &QAbstractButton::clicked, this, &MailAccountRow::revealRequested);
    header->addWidget(reveal_);
    test_ = new SettingsPillButton({}, {}, SettingsButtonVariant::secondary, 28, this);
    test_->setObjectName(QStringLiteral("accountTestButton"));
    connect(test_, &QAbstractButton::clicked, this, &MailAccountRow::testRequested);
    header->addWidget(test_);
    delete_ = new SettingsIconActionButton(QStringLiteral("trash"), {}, true, this);
    delete_->setObjectName(QStringLiteral("accountDeleteButton"));
    connect(delete_, &QAbstractButton::clicked, this, &MailAccountRow::removeRequested);
    header->addWidget(delete_);
    stack->addLayout(header);

    strip_ = new Strip(this);
    strip_->setObjectName(QStringLiteral("accountPasswordStrip"));
    auto* strip = new QHBoxLayout(strip_);
    strip->setContentsMargins(10, 6, 10, 6);
    strip->setSpacing(8);
    passwordCaption_ = new SettingsLabel({}, DesignFont::system(11, QFont::Medium),
                                         SettingsLabel::Tone::secondary, strip_);
    strip->addWidget(passwordCaption_);
    password_ = new SettingsLabel({}, DesignFont::monospaced(11.5, QFont::Medium),
                                  SettingsLabel::Tone::primary, strip_);
    password_->setObjectName(QStringLiteral("accountPassword"));
    password_->setTextFormat(Qt::PlainText);
    password_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    password_->setWordWrap(true);
    password_->setMaximumHeight(password_->fontMetrics().lineSpacing() * 3 + 2);
    password_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    strip->addWidget(password_, 1);
    copy_ = new SettingsIconActionButton(QStringLiteral("doc.on.doc"), {}, false, strip_);
    copy_->setObjectName(QStringLiteral("accountCopyPasswordButton"));
    connect(copy_, &QAbstractButton::clicked, this, &MailAccountRow::copyRequested);
    strip->addWidget(copy_);
    strip_->hide();
    stripTransition_ = new FadeMoveTransition(strip_, {});
    stack->addWidget(strip_);
}

void MailAccountRow::present(const ImapAccount& account, Flags flags, const L10n& l10n) {
    toggle_->setOn(account.enabled);
    toggle_->setAccessibleName(qtText(account.displayName()));
    name_->setTextIfChanged(qtText(account.displayName()));
    address_->setTextIfChanged(
        qtText(account.username + " · " + account.host + ":" + std::to_string(account.port)));
    address_->setToolTip(address_->text());
    error_->setVisible(account.lastError.has_value());
    if (account.lastError) {
        if (const QString error = qtText(l10n.coreError(*account.lastError));
            error != error_->text()) {
            error_->setText(error);
        }
    }

    reveal_->setSymbol(flags.revealed ? QStringLiteral("eye.slash") : QStringLiteral("eye"));
    reveal_->setHelpText(flags.revealed ? qtText(l10n.pick("隐藏密码", "Hide Password"))
                                        : qtText(l10n.pick("查看密码", "Reveal Password")));
    test_->setTitle(flags.testing ? qtText(l10n.pick("测试中…", "Testing…")) : qtText(l10n.test()));
    test_->setEnabled(!flags.testing);
    delete_->setHelpText(qtText(l10n.deleteAction()));

    const bool shown = strip_->isVisibleTo(this) && !stripTransition_->isLeaving();
    if (flags.revealed != shown) {
        const Motion motion =
            window()->isVisible() ? Motion::spring(0.22, 0.84) : Motion::instant();
        stripTransition_->setOffset({0, -qreal(strip_->sizeHint().height())});
        if (flags.revealed) {
            stripTransition_->enter(motion);
        } else {
            // The password is already gone from the strip as it leaves.
            stripTransition_->leave(motion);
        }
    }
    passwordCaption_->setTextIfChanged(qtText(l10n.password()));
    // The password goes into a widget only while the user has asked to see it.
    password_->setTextIfChanged(flags.revealed ? qtText(account.password) : QString());
    copy_->setSymbol(flags.copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"));
    copy_->setHelpText(flags.copied ? qtText(l10n.copied()) : qtText(l10n.copy()));
}

} // namespace tovrin
