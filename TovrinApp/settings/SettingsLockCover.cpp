#include "settings/SettingsLockCover.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SymbolTable.hpp"
#include "settings/SettingsLabel.hpp"
#include "settings/SettingsPage.hpp"
#include "settings/SettingsPillButton.hpp"
#include "state/AppStore.hpp"

#include <QPainter>
#include <QVBoxLayout>

namespace tovrin {

namespace {

constexpr int symbolBox = 44;

} // namespace

SettingsLockCover::SettingsLockCover(AppStore& store, QWidget* parent)
    : QWidget(parent), store_(store) {
    setObjectName(QStringLiteral("settingsLockCover"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addStretch(1);
    column->addSpacing(symbolBox);
    title_ = new SettingsLabel({}, DesignFont::system(13.5, QFont::DemiBold),
                               SettingsLabel::Tone::secondary, this);
    title_->setAlignment(Qt::AlignCenter);
    column->addWidget(title_);
    unlock_ = new SettingsPillButton({}, QStringLiteral("lock.open.fill"),
                                     SettingsButtonVariant::primary, 30, this);
    unlock_->setObjectName(QStringLiteral("settingsUnlockButton"));
    column->addWidget(unlock_, 0, Qt::AlignHCenter);
    reason_ = new SettingsLabel({}, DesignFont::system(12), SettingsLabel::Tone::secondary, this);
    reason_->setObjectName(QStringLiteral("settingsLockReasonLabel"));
    reason_->setAlignment(Qt::AlignCenter);
    reason_->setWordWrap(true);
    reason_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(reason_);
    column->addStretch(1);
    connect(unlock_, &QAbstractButton::clicked, this, [this] { store_.revealGate().unlock(); });
    connect(&store_.revealGate(), &RevealGate::ownerCheckRefusalChanged, this,
            [this] { refresh(); });
    refresh();
}

void SettingsLockCover::refresh() {
    const L10n l10n = store_.l10n();
    title_->setTextIfChanged(qtText(l10n.pick("Tovrin 已锁定", "Tovrin is locked")));
    unlock_->setTitle(qtText(l10n.unlock()));
    const auto& refusal = store_.revealGate().ownerCheckRefusal();
    reason_->setTextIfChanged(refusal ? qtText(store_.revealGate().ownerCheckMessage(*refusal))
                                      : QString());
    reason_->setVisible(refusal.has_value());
}

void SettingsLockCover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesignPalette palette = DesignPalette::of(*this);
    const QRect titleRect = title_->geometry();
    const QRectF symbol(width() / 2.0 - symbolBox / 2.0, titleRect.top() - symbolBox - 12,
                        symbolBox, symbolBox);
    SymbolTable::paint(painter, symbol, QStringLiteral("lock.fill"), 30, palette.tertiary);
}

} // namespace tovrin
