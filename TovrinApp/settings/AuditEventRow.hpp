#pragma once

#include "core/model/AuditEvent.hpp"
#include "core/text/L10n.hpp"

#include <QColor>
#include <QWidget>

namespace tovrin {

struct DesignPalette;
class SettingsLabel;

// One event of the audit list: the decision's badge, the target with the
// actor and the action, the detail (two lines at most) and the time.
class AuditEventRow : public QWidget {
    Q_OBJECT

public:
    enum class BadgeTone { green, blue, red, secondary };

    struct Badge {
        QString text;
        BadgeTone tone;
    };

    AuditEventRow(const AuditEvent& event, const L10n& l10n, QWidget* parent = nullptr);

    // The badge of a stored decision, matched in lower case.
    static Badge badge(std::string_view decision, const L10n& l10n);
    static QColor badgeColor(BadgeTone tone, const DesignPalette& palette);

    const Badge& shownBadge() const { return badge_; }
    QString targetText() const;
    QString timeText() const;
    bool showsDetail() const;

private:
    class BadgeLabel;

    Badge badge_;
    SettingsLabel* target_;
    SettingsLabel* detail_ = nullptr;
    SettingsLabel* time_;
};

} // namespace tovrin
