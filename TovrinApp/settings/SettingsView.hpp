#pragma once

#include "DesignSystem/Motion.hpp"
#include "settings/SettingsSection.hpp"
#include "settings/SettingsViewState.hpp"

#include <QWidget>
#include <map>
#include <memory>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QStackedLayout;

namespace tovrin {

class AppStore;
class FadeMoveTransition;
class LoginItemService;
class Scheduler;
class SettingsLabel;
class SettingsLockCover;
class SettingsPage;
class SettingsSidebarRow;
class SettingsToastOverlay;
class StatusMarker;

// The settings window's root view: a sidebar of sections, the page of the
// selected section in a scrolling detail area, and the store's toast over
// it. It holds the view state of every page for as long as it lives (the
// shell keeps it with its window for the life of the process) and brings
// every page up to date in place when the store publishes.
//
// While the store is locked the window shows only an unlock cover; showing
// the window while locked asks for unlocking at once.
class SettingsView : public QWidget {
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 200;

    SettingsView(AppStore& store, std::shared_ptr<LoginItemService> loginItem,
                 QWidget* parent = nullptr);
    ~SettingsView() override;

    AppStore& store() const { return store_; }
    SettingsViewState& state() { return state_; }
    const SettingsViewState& state() const { return state_; }
    LoginItemService& loginItem() const { return *loginItem_; }
    // The store's scheduler, for the pages' short timers.
    const std::shared_ptr<Scheduler>& scheduler() const;

    SettingsSection selectedSection() const { return state_.selectedSection; }
    void selectSection(SettingsSection section);
    // Pages call this after changing the view state (busy flags, result
    // lines) so that every page shows it.
    void viewStateChanged();

    // For tests and the rendered images.
    SettingsPage* page(SettingsSection section) const;
    SettingsSidebarRow* sidebarRow(SettingsSection section) const;
    QScrollArea* detailScrollArea() const;
    // A newly chosen section's page fades in from 4 below its place.
    FadeMoveTransition* pageTransition(SettingsSection section) const;
    SettingsToastOverlay* toastOverlay() const { return toast_; }
    StatusMarker* saveMarker() const { return saveMarker_; }
    bool showsLockCover() const;
    // "Tovrin " and the version the build was made as.
    QString versionText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildSidebar();
    QWidget* buildDetail();
    SettingsPage* makePage(SettingsSection section);
    void refreshAll();
    void refreshSidebar();
    void refreshSaveMarker();
    void applyLock();
    void leavePage(const Motion& motion);

    AppStore& store_;
    std::shared_ptr<LoginItemService> loginItem_;
    SettingsViewState state_;

    QStackedLayout* lockStack_ = nullptr;
    QWidget* content_ = nullptr;
    SettingsLockCover* lockCover_ = nullptr;
    std::map<SettingsSection, SettingsSidebarRow*> rows_;
    std::map<SettingsSidebarGroup, SettingsLabel*> groupTitles_;
    SettingsLabel* versionLine_ = nullptr;
    StatusMarker* saveMarker_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    std::map<SettingsSection, QScrollArea*> scrollAreas_;
    std::map<SettingsSection, SettingsPage*> pageWidgets_;
    std::map<SettingsSection, FadeMoveTransition*> pageTransitions_;
    SettingsToastOverlay* toast_ = nullptr;
};

} // namespace tovrin
