#pragma once

#include "core/model/AuditEvent.hpp"
#include "settings/SettingsPage.hpp"

#include <vector>

class QVBoxLayout;

namespace tovrin {

class AuditEventRow;
class SettingsCardView;
class SettingsLabel;
class SettingsPageHeaderView;
class SettingsPillButton;

// The audit log kept in the vault, newest first: AI access decisions that
// the command-line tool records and plaintext exports. Refresh reads the
// vault file again; Clear empties the log.
class SettingsAuditPage : public SettingsPage {
    Q_OBJECT

public:
    explicit SettingsAuditPage(SettingsView& view, QWidget* parent = nullptr);

    // Newest first; events of the same second keep their stored order.
    static std::vector<AuditEvent> sortedNewestFirst(std::vector<AuditEvent> events);

    void refresh() override;
    void refreshFromDisk();
    void clearLog();

    const std::vector<AuditEventRow*>& rows() const { return rows_; }
    bool showsEmptyState() const;

private:
    void rebuildList(const std::vector<AuditEvent>& events);

    SettingsPageHeaderView* header_;
    SettingsCardView* card_;
    SettingsPillButton* refresh_;
    SettingsPillButton* clear_;
    QWidget* emptyState_;
    SettingsLabel* emptyText_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    std::vector<AuditEventRow*> rows_;
    std::vector<AuditEvent> shownEvents_;
    bool shownEnglish_ = false;
    bool hasShownList_ = false;
};

} // namespace tovrin
