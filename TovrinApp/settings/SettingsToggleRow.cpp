#include "settings/SettingsToggleRow.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "settings/SettingsCompactToggle.hpp"
#include "settings/SettingsLabel.hpp"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace tovrin {

SettingsToggleRow::SettingsToggleRow(const QString& title, bool isOn, QWidget* parent)
    : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    title_ = new SettingsLabel(title, DesignFont::system(12.5, QFont::Medium),
                               SettingsLabel::Tone::primary, this);
    title_->setWordWrap(true);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(title_);
    detail_ = new SettingsLabel({}, DesignFont::system(11), SettingsLabel::Tone::secondary, this);
    detail_->setObjectName(QStringLiteral("detail"));
    detail_->setWordWrap(true);
    detail_->hide();
    texts->addWidget(detail_);
    row->addLayout(texts, 1);
    toggle_ = new SettingsCompactToggle(isOn, this);
    toggle_->setAccessibleName(title);
    row->addWidget(toggle_, 0, Qt::AlignVCenter);
    connect(toggle_, &SettingsCompactToggle::clicked, this,
            [this] { emit toggleRequested(!toggle_->isOn()); });
}

bool SettingsToggleRow::isOn() const {
    return toggle_->isOn();
}

void SettingsToggleRow::setOn(bool on) {
    toggle_->setOn(on);
}

void SettingsToggleRow::setTitle(const QString& title) {
    title_->setTextIfChanged(title);
    toggle_->setAccessibleName(title);
}

QString SettingsToggleRow::title() const {
    return title_->text();
}

void SettingsToggleRow::setDetail(const QString& detail) {
    detail_->setTextIfChanged(detail);
    detail_->setVisible(!detail.isEmpty());
}

QString SettingsToggleRow::detail() const {
    return detail_->text();
}

void SettingsToggleRow::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void SettingsToggleRow::mouseReleaseEvent(QMouseEvent* event) {
    // The switch takes its own clicks; this sees the rest of the row.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit toggleRequested(!toggle_->isOn());
    }
    event->accept();
}

} // namespace tovrin
