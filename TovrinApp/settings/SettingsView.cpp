#include "settings/SettingsView.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/FadeMoveTransition.hpp"
#include "DesignSystem/SidebarVibrancyView.hpp"
#include "DesignSystem/StatusMarker.hpp"
#include "platform/LoginItemService.hpp"
#include "settings/SettingsAiPage.hpp"
#include "settings/SettingsAuditPage.hpp"
#include "settings/SettingsBackupPage.hpp"
#include "settings/SettingsGeneralPage.hpp"
#include "settings/SettingsLabel.hpp"
#include "settings/SettingsLockCover.hpp"
#include "settings/SettingsMailPage.hpp"
#include "settings/SettingsPlaceholderPage.hpp"
#include "settings/SettingsSidebarRow.hpp"
#include "settings/SettingsSyncPage.hpp"
#include "settings/SettingsToastOverlay.hpp"
#include "state/AppStore.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tovrin {

namespace {

// How far below its place a new page starts its way in.
constexpr qreal pageEntranceOffset = 4;

// The detail area's opaque backing, a grey a step off the sidebar's tint.
class DetailBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const bool dark = DesignPalette::of(*this).isDark;
        const float level = dark ? 0.12f : 0.968f;
        painter.fillRect(rect(), QColor::fromRgbF(level, level, level));
    }
};

// The thin line between the sidebar and the detail area.
class SidebarDivider : public QWidget {
public:
    explicit SidebarDivider(QWidget* parent) : QWidget(parent) { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const DesignPalette palette = DesignPalette::of(*this);
        painter.fillRect(rect(),
                         DesignPalette::withOpacity(palette.primary, palette.byScheme(0.14, 0.08)));
    }
};

} // namespace

SettingsView::SettingsView(AppStore& store, std::shared_ptr<LoginItemService> loginItem,
                           QWidget* parent)
    : QWidget(parent), store_(store), loginItem_(std::move(loginItem)) {
    setObjectName(QStringLiteral("settingsView"));
    setMinimumSize(720, 520);
    // Behind the divider's translucent line.
    setAutoFillBackground(true);
    state_.launchAtLogin = loginItem_->isEnabled();

    lockStack_ = new QStackedLayout(this);
    content_ = new QWidget(this);
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildSidebar());
    row->addWidget(new SidebarDivider(content_));
    row->addWidget(buildDetail(), 1);
    lockStack_->addWidget(content_);
    lockCover_ = new SettingsLockCover(store_, this);
    lockStack_->addWidget(lockCover_);

    connect(&store_, &AppStore::vaultChanged, this, [this] { refreshAll(); });
    connect(&store_, &AppStore::isLockedChanged, this, [this] { applyLock(); });
    connect(&store_, &AppStore::saveStateChanged, this, [this] { refreshSaveMarker(); });
    selectSection(state_.selectedSection);
    refreshAll();
    applyLock();
}

SettingsView::~SettingsView() {
    // A field loses the focus as the window goes and ends its editing then:
    // let it do so while the window is still whole.
    if (QWidget* focused = focusWidget()) {
        focused->clearFocus();
    }
}

const std::shared_ptr<Scheduler>& SettingsView::scheduler() const {
    return store_.services().scheduler;
}

QWidget* SettingsView::buildSidebar() {
    auto* sidebar = new SidebarVibrancyView(content_);
    sidebar->setObjectName(QStringLiteral("settingsSidebar"));
    sidebar->setFixedWidth(sidebarWidth);
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The window manager draws the title bar above this, so the brand sits
    // flush with the rows rather than beside window buttons.
    auto* brand =
        new SettingsLabel(QStringLiteral("Tovrin"), DesignFont::system(13.5, QFont::DemiBold),
                          SettingsLabel::Tone::primary, sidebar);
    brand->setToneOpacity(0.9);
    brand->setFixedHeight(36);
    brand->setContentsMargins(20, 0, 12, 0);
    column->addWidget(brand);
    column->addSpacing(8);

    auto* groups = new QWidget(sidebar);
    auto* groupColumn = new QVBoxLayout(groups);
    groupColumn->setContentsMargins(10, 0, 10, 8);
    groupColumn->setSpacing(14);
    for (SettingsSidebarGroup group : SettingsSidebarGroups::allCases) {
        auto* block = new QVBoxLayout;
        block->setSpacing(2);
        auto* title = new SettingsLabel({}, DesignFont::system(10.5, QFont::DemiBold),
                                        SettingsLabel::Tone::tertiary, groups);
        title->setObjectName(QStringLiteral("sidebarGroup_") +
                             qtText(SettingsSidebarGroups::rawValue(group)));
        title->setContentsMargins(10, 0, 10, 2);
        groupTitles_[group] = title;
        block->addWidget(title);
        for (SettingsSection section : SettingsSidebarGroups::sections(group)) {
            auto* sidebarRow =
                new SettingsSidebarRow({}, qtText(SettingsSections::symbol(section)), groups);
            sidebarRow->setObjectName(QStringLiteral("sidebarRow_") +
                                      qtText(SettingsSections::rawValue(section)));
            connect(sidebarRow, &QAbstractButton::clicked, this,
                    [this, section] { selectSection(section); });
            rows_[section] = sidebarRow;
            block->addWidget(sidebarRow);
        }
        groupColumn->addLayout(block);
    }
    // Six rows fit the window's smallest height: no scrolling needed.
    column->addWidget(groups);
    column->addStretch(1);
    column->addSpacing(6);

    saveMarker_ = new StatusMarker(sidebar);
    saveMarker_->setObjectName(QStringLiteral("unsavedChangesMarker"));
    // The reason, for whoever cannot wait for the tooltip.
    connect(saveMarker_, &QAbstractButton::clicked, this, [this] {
        store_.showToast(saveMarker_->detail().replace('\n', QStringLiteral(" · ")).toStdString(),
                         ToastKind::failure);
    });
    auto* markerRow = new QHBoxLayout;
    markerRow->setContentsMargins(12, 0, 12, 0);
    markerRow->addWidget(saveMarker_);
    markerRow->addStretch(1);
    column->addLayout(markerRow);
    column->addSpacing(8);

    versionLine_ = new SettingsLabel(versionText(), DesignFont::system(10.5, QFont::Medium),
                                     SettingsLabel::Tone::tertiary, sidebar);
    versionLine_->setObjectName(QStringLiteral("settingsVersion"));
    versionLine_->setContentsMargins(16, 0, 16, 14);
    column->addWidget(versionLine_);
    return sidebar;
}

QWidget* SettingsView::buildDetail() {
    auto* detail = new DetailBackground(content_);
    detail->setObjectName(QStringLiteral("settingsDetail"));
    auto* layout = new QVBoxLayout(detail);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(detail);
    layout->addWidget(pages_);
    toast_ = new SettingsToastOverlay(store_, detail);
    return detail;
}

QString SettingsView::versionText() const {
    return QStringLiteral("Tovrin " TOVRIN_VERSION);
}

SettingsPage* SettingsView::makePage(SettingsSection section) {
    switch (section) {
    case SettingsSection::general:
        return new SettingsGeneralPage(*this);
    case SettingsSection::audit:
        return new SettingsAuditPage(*this);
    case SettingsSection::sync:
        return new SettingsSyncPage(*this);
    case SettingsSection::backupCli:
        return new SettingsBackupPage(*this);
    case SettingsSection::mail:
        return new SettingsMailPage(*this);
    case SettingsSection::ai:
        return new SettingsAiPage(*this);
    }
    return new SettingsPlaceholderPage(*this, section);
}

void SettingsView::selectSection(SettingsSection section) {
    const bool changed = section != state_.selectedSection;
    state_.selectedSection = section;
    if (section != SettingsSection::mail && !state_.revealedImapAccountIds.empty()) {
        state_.revealedImapAccountIds.clear();
    }
    QScrollArea*& scroll = scrollAreas_[section];
    if (!scroll) {
        scroll = new QScrollArea(pages_);
        scroll->setObjectName(QStringLiteral("settingsDetailScroll_") +
                              qtText(SettingsSections::rawValue(section)));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->viewport()->setAutoFillBackground(false);
        SettingsPage* page = makePage(section);
        page->setAutoFillBackground(false);
        pageWidgets_[section] = page;
        scroll->setWidget(page);
        pages_->addWidget(scroll);
        pageTransitions_[section] = new FadeMoveTransition(scroll, QPointF(0, pageEntranceOffset));
    }
    // A newly selected section starts at its top.
    scroll->verticalScrollBar()->setValue(0);
    if (changed) {
        const Motion motion = isVisible() ? Motion::spring(0.24, 0.84) : Motion::instant();
        leavePage(motion);
        pageTransitions_[section]->enter(motion);
    }
    pages_->setCurrentWidget(scroll);
    refreshSidebar();
    if (changed || isVisible()) {
        pageWidgets_[section]->refresh();
        if (isVisible()) {
            pageWidgets_[section]->pageShown();
        }
    }
    if (changed) {
        viewStateChanged();
    }
}

// The stack shows one page at a time, so the page that goes leaves as a
// picture of itself, faded and moved down over the new one coming in.
void SettingsView::leavePage(const Motion& motion) {
    QWidget* current = pages_->currentWidget();
    if (current == nullptr || motion.durationMs() <= 0) {
        return;
    }
    auto* leaving = new QLabel(pages_);
    leaving->setObjectName(QStringLiteral("settingsLeavingPage"));
    leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
    leaving->setPixmap(current->grab());
    leaving->setGeometry(current->geometry());
    leaving->show();
    leaving->raise();
    auto* transition = new FadeMoveTransition(leaving, QPointF(0, pageEntranceOffset));
    connect(transition, &FadeMoveTransition::gone, leaving, &QObject::deleteLater);
    transition->leave(motion);
}

FadeMoveTransition* SettingsView::pageTransition(SettingsSection section) const {
    const auto found = pageTransitions_.find(section);
    return found == pageTransitions_.end() ? nullptr : found->second;
}

void SettingsView::viewStateChanged() {
    for (const auto& [section, page] : pageWidgets_) {
        page->refresh();
    }
}

void SettingsView::refreshAll() {
    refreshSidebar();
    refreshSaveMarker();
    lockCover_->refresh();
    viewStateChanged();
}

void SettingsView::refreshSaveMarker() {
    const auto notice = store_.saveNotice();
    saveMarker_->setNotice(notice ? qtText(notice->title) : QString(),
                           notice ? qtText(notice->detail) : QString());
}

void SettingsView::refreshSidebar() {
    const L10n l10n = store_.l10n();
    const VaultData& vault = store_.vault();
    for (const auto& [group, title] : groupTitles_) {
        title->setTextIfChanged(qtText(SettingsSidebarGroups::title(group, l10n)));
    }
    for (const auto& [section, row] : rows_) {
        row->setTitle(qtText(SettingsSections::title(section, l10n)));
        row->setSelected(section == state_.selectedSection);
        std::optional<int> badge;
        if (section == SettingsSection::mail && !vault.imapAccounts.empty()) {
            badge = int(vault.imapAccounts.size());
        } else if (section == SettingsSection::audit && !vault.auditLog.empty()) {
            badge = int(vault.auditLog.size());
        }
        row->setBadgeCount(badge);
    }
}

void SettingsView::applyLock() {
    lockStack_->setCurrentWidget(store_.isLocked() ? static_cast<QWidget*>(lockCover_) : content_);
    if (!store_.isLocked()) {
        if (SettingsPage* page = pageWidgets_[state_.selectedSection]; page && isVisible()) {
            page->pageShown();
        }
        return;
    }
    if (!state_.revealedImapAccountIds.empty()) {
        state_.revealedImapAccountIds.clear();
        viewStateChanged();
    }
}

bool SettingsView::showsLockCover() const {
    return lockStack_->currentWidget() == lockCover_;
}

void SettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (store_.isLocked()) {
        // The window opens on its cover; the owner is asked right away.
        store_.revealGate().unlock();
        return;
    }
    if (SettingsPage* page = pageWidgets_[state_.selectedSection]) {
        page->pageShown();
    }
}

void SettingsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!state_.revealedImapAccountIds.empty()) {
        state_.revealedImapAccountIds.clear();
        viewStateChanged();
    }
}

SettingsPage* SettingsView::page(SettingsSection section) const {
    const auto found = pageWidgets_.find(section);
    return found == pageWidgets_.end() ? nullptr : found->second;
}

SettingsSidebarRow* SettingsView::sidebarRow(SettingsSection section) const {
    return rows_.at(section);
}

QScrollArea* SettingsView::detailScrollArea() const {
    return qobject_cast<QScrollArea*>(pages_->currentWidget());
}

} // namespace tovrin
