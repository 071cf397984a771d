#include "settings/AuditEventRow.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "core/base/Text.hpp"
#include "settings/CompactTimestamp.hpp"
#include "settings/SettingsLabel.hpp"
#include "settings/SettingsPage.hpp"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tovrin {

namespace {

// A text on a rounded chip: the actor in the title line.
class ActorChip : public SettingsLabel {
public:
    ActorChip(const QString& actor, QWidget* parent)
        : SettingsLabel(actor, DesignFont::monospaced(10.5, QFont::Medium), Tone::secondary,
                        parent) {
        setContentsMargins(6, 1, 6, 1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const DesignPalette palette = DesignPalette::of(*this);
        SurfaceShape::roundedRect(5).fill(
            painter, rect(),
            DesignPalette::withOpacity(palette.primary, palette.byScheme(0.09, 0.055)));
        painter.end();
        SettingsLabel::paintEvent(event);
    }
};

} // namespace

class AuditEventRow::BadgeLabel : public QWidget {
public:
    BadgeLabel(Badge badge, QWidget* parent) : QWidget(parent), badge_(std::move(badge)) {
        const QFontMetricsF metrics(font());
        setFixedSize(int(std::ceil(metrics.horizontalAdvance(badge_.text))) + 16,
                     int(std::ceil(metrics.height())) + 6);
    }

    static QFont font() { return DesignFont::system(10.5, QFont::DemiBold); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const DesignPalette palette = DesignPalette::of(*this);
        const QColor color = badgeColor(badge_.tone, palette);
        const SurfaceShape capsule = SurfaceShape::capsule();
        capsule.fill(painter, rect(),
                     DesignPalette::withOpacity(color, palette.byScheme(0.18, 0.11)));
        capsule.strokeInside(painter, rect(),
                             DesignPalette::withOpacity(color, palette.byScheme(0.35, 0.24)), 0.6);
        painter.setFont(font());
        painter.setPen(color);
        painter.drawText(rect(), Qt::AlignCenter, badge_.text);
    }

private:
    Badge badge_;
};

AuditEventRow::Badge AuditEventRow::badge(std::string_view decision, const L10n& l10n) {
    const std::string lower = text::lowercased(decision);
    Badge shown;
    shown.tone = BadgeTone::secondary;
    if (lower.empty()) {
        shown.text = qtText(l10n.pick("未知", "Unknown"));
        return shown;
    }
    shown.text = qtText(l10n.decisionLabel(lower));
    if (lower == "allowed") {
        shown.tone = BadgeTone::green;
    } else if (lower == "approved") {
        shown.tone = BadgeTone::blue;
    } else if (lower == "denied") {
        shown.tone = BadgeTone::red;
    }
    return shown;
}

QColor AuditEventRow::badgeColor(BadgeTone tone, const DesignPalette& palette) {
    switch (tone) {
    case BadgeTone::green:
        return palette.green;
    case BadgeTone::blue:
        return palette.isDark ? QColor(10, 132, 255) : QColor(0, 122, 255);
    case BadgeTone::red:
        return palette.red;
    case BadgeTone::secondary:
        break;
    }
    return palette.secondary;
}

AuditEventRow::AuditEventRow(const AuditEvent& event, const L10n& l10n, QWidget* parent)
    : QWidget(parent), badge_(badge(event.decision, l10n)) {
    setObjectName(QStringLiteral("auditRow_") + QString::fromStdString(event.id));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(10);
    auto* badgeLabel = new BadgeLabel(badge_, this);
    badgeLabel->setObjectName(QStringLiteral("auditBadge"));
    auto* badgeColumn = new QVBoxLayout;
    badgeColumn->setContentsMargins(0, 1, 0, 0);
    badgeColumn->addWidget(badgeLabel);
    badgeColumn->addStretch(1);
    row->addLayout(badgeColumn);

    auto* text = new QVBoxLayout;
    text->setSpacing(3);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    target_ = new SettingsLabel(event.targetName.empty() ? qtText(l10n.pick("未命名", "Untitled"))
                                                         : QString::fromStdString(event.targetName),
                                DesignFont::system(12.5, QFont::DemiBold),
                                SettingsLabel::Tone::primary, this);
    target_->setObjectName(QStringLiteral("auditTarget"));
    title->addWidget(target_);
    title->addWidget(new ActorChip(QString::fromStdString(event.actor), this));
    if (!event.action.empty()) {
        auto* action =
            new SettingsLabel(QString::fromStdString(event.action), DesignFont::system(10.5),
                              SettingsLabel::Tone::tertiary, this);
        action->setObjectName(QStringLiteral("auditAction"));
        title->addWidget(action);
    }
    title->addStretch(1);
    text->addLayout(title);
    if (!event.detail.empty()) {
        detail_ = new SettingsLabel(QString::fromStdString(event.detail), DesignFont::system(11),
                                    SettingsLabel::Tone::secondary, this);
        detail_->setObjectName(QStringLiteral("auditDetail"));
        detail_->setWordWrap(true);
        // At most two lines; a longer detail is cut.
        detail_->setMaximumHeight(2 * QFontMetrics(detail_->font()).lineSpacing());
        text->addWidget(detail_);
    }
    row->addLayout(text, 1);
    row->addSpacing(8);

    time_ = new SettingsLabel(QString::fromStdString(compactTimestamp(event.timestamp)),
                              DesignFont::monospaced(10.5, QFont::Medium),
                              SettingsLabel::Tone::tertiary, this);
    time_->setObjectName(QStringLiteral("auditTime"));
    time_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* timeColumn = new QVBoxLayout;
    timeColumn->setContentsMargins(0, 2, 0, 0);
    timeColumn->addWidget(time_);
    timeColumn->addStretch(1);
    row->addLayout(timeColumn);
}

QString AuditEventRow::targetText() const {
    return target_->text();
}

QString AuditEventRow::timeText() const {
    return time_->text();
}

bool AuditEventRow::showsDetail() const {
    return detail_ != nullptr;
}

} // namespace tovrin
