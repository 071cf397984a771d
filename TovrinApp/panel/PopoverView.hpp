#pragma once

#include "core/model/EmailOtpRecord.hpp"
#include "core/model/SecretItem.hpp"
#include "core/model/TotpItem.hpp"
#include "state/ActiveModal.hpp"
#include "state/CopyTarget.hpp"
#include "state/MainTab.hpp"

#include <QPointer>
#include <QSize>
#include <QWidget>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QMenu;

namespace tovrin {

class AddHeaderCircleButton;
class AppStore;
class EmailListSource;
class FooterClearEmailsButton;
class FooterClipboardPillView;
class FooterLockButton;
class FooterQuitButton;
class HeaderIconButton;
class PanelBackdrop;
class PanelHoverHeaderState;
class PanelListView;
class PanelLockView;
class PanelTabBar;
class PanelVaultUnreadableView;
class PopoverHeaderTitleView;
class PopoverRowBindings;
class PopoverToastOverlay;
class RevealTransitions;
class SecretListSource;
class StatusMarker;
class TotpListSource;

// The floating panel's content: header, the lock view or an editor or the tab
// bar with the list of the selected tab, the footer, and the toast over the
// bottom of the card. It owns nothing but a little view state (hover, the
// reveal strips' transitions); everything shown comes from the store and
// everything done goes through it. Widgets are created once and
// updated in place as the store publishes.
class PopoverView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize panelCardSize{368, 444};

    // Builds the inline editor for an open `ActiveModal`; until one is set
    // the panel shows an empty page in the editor's place.
    using EditorFactory =
        std::function<QWidget*(AppStore& store, const ActiveModal& modal, QWidget* parent)>;

    explicit PopoverView(AppStore& store, QWidget* parent = nullptr);
    ~PopoverView() override;

    void setEditorFactory(EditorFactory factory);
    // The view draws its card itself unless its host does (a host that also
    // draws the card's shadow in a margin around it).
    void setCardBackdropVisible(bool visible);
    AppStore& store() const { return store_; }
    PanelHoverHeaderState& hoverHeader() const { return *hoverHeader_; }

    // ---- header ----
    // The add menu as it would pop up now.
    std::unique_ptr<QMenu> buildAddMenu();
    // Pops the add menu up under the add button.
    void showAddMenu();

    // ---- parts, for tests and for the render script ----
    PanelListView* list(MainTab tab) const { return lists_[rawValue(tab)]; }
    PanelTabBar* tabBar() const { return tabBar_; }
    PanelLockView* lockView() const { return lockView_; }
    PanelVaultUnreadableView* vaultUnreadableView() const { return unreadableView_; }
    StatusMarker* saveMarker() const { return saveMarker_; }
    PopoverToastOverlay* toast() const { return toast_; }
    PopoverHeaderTitleView* headerTitle() const { return headerTitle_; }
    AddHeaderCircleButton* addButton() const { return addButton_; }
    HeaderIconButton* refreshButton() const { return refreshButton_; }
    HeaderIconButton* settingsButton() const { return settingsButton_; }
    FooterClearEmailsButton* clearMailButton() const { return clearMailButton_; }
    FooterClipboardPillView* clipboardPill() const { return clipboardPill_; }
    FooterLockButton* lockButton() const { return lockButton_; }
    FooterQuitButton* quitButton() const { return quitButton_; }
    QWidget* editor() const { return editor_; }
    // Ends running animations (tab pill, toast, scrolling) at their targets.
    void finishTransitions();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildHeader();
    void buildMain();
    void buildFooter();
    void connectStore();

    void vaultChanged();
    void refreshChrome();
    void refreshMainArea();
    void refreshList(MainTab tab, bool rederive);
    void refreshLists(bool rederive);
    void refreshTabBar();
    void refreshEmptyStates();
    void refreshSaveState();
    bool showsVaultUnreadable() const;
    void selectedIndexChanged();
    void layoutHeader();
    void layoutFooter();

    void refreshLockReason();
    void revealChanged(const RowKey& row, bool revealed);
    void revealsCleared();
    void copiedTargetChanged(const std::optional<CopyTarget>& previous,
                             const std::optional<CopyTarget>& current);

    AppStore& store_;
    PanelHoverHeaderState* hoverHeader_;
    EditorFactory editorFactory_;
    RevealTransitions* revealTransitions_;
    std::unique_ptr<PopoverRowBindings> rowBindings_;

    PanelBackdrop* backdrop_;
    PopoverHeaderTitleView* headerTitle_ = nullptr;
    AddHeaderCircleButton* addButton_ = nullptr;
    HeaderIconButton* refreshButton_ = nullptr;
    HeaderIconButton* settingsButton_ = nullptr;
    QWidget* mainArea_ = nullptr;
    PanelLockView* lockView_ = nullptr;
    PanelVaultUnreadableView* unreadableView_ = nullptr;
    QWidget* listArea_ = nullptr;
    PanelTabBar* tabBar_ = nullptr;
    std::unique_ptr<TotpListSource> totpSource_;
    std::unique_ptr<EmailListSource> emailSource_;
    std::unique_ptr<SecretListSource> secretSource_;
    std::array<PanelListView*, 3> lists_{};
    std::array<bool, 3> listStale_{true, true, true};
    QPointer<QWidget> editor_;
    ActiveModal editorModal_;
    FooterClearEmailsButton* clearMailButton_ = nullptr;
    FooterClipboardPillView* clipboardPill_ = nullptr;
    FooterLockButton* lockButton_ = nullptr;
    FooterQuitButton* quitButton_ = nullptr;
    StatusMarker* saveMarker_ = nullptr;
    QWidget* divider_ = nullptr;
    PopoverToastOverlay* toast_ = nullptr;
    QRect headerRect_;
    QRect mainRect_;
    QRect footerRect_;
};

} // namespace tovrin
