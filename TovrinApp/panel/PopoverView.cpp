/*
 * Assembles the whole panel card: header, main area, footer, divider and toast. User input goes to
 * the store, and the store's signals lead back to the refresh functions, which read its state
 * afresh instead of tracking differences. refreshChrome() covers header and footer,
 * refreshMainArea() picks between lock view, unreadable notice, editor and lists, and
 * refreshList() postpones work for a tab not on show through listStale_. The rectangles set in
 * resizeEvent() are the base for layoutHeader() and layoutFooter(), which also run after changes
 * to the buttons.
 */
#include "panel/PopoverView.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/HeaderIconButton.hpp"
#include "DesignSystem/OtpSecondaryPillButton.hpp"
#include "DesignSystem/PanelBackdrop.hpp"
#include "DesignSystem/PanelHoverHeaderState.hpp"
#include "DesignSystem/StatusMarker.hpp"
#include "panel/AddHeaderCircleButton.hpp"
#include "panel/FooterClearEmailsButton.hpp"
#include "panel/FooterClipboardPillView.hpp"
#include "panel/FooterLockButton.hpp"
#include "panel/FooterQuitButton.hpp"
#include "panel/PanelEmptyState.hpp"
#include "panel/PanelListView.hpp"
#include "panel/PanelLockView.hpp"
#include "panel/PanelRowKey.hpp"
#include "panel/PanelTabBar.hpp"
#include "panel/PanelText.hpp"
#include "panel/PanelVaultUnreadableView.hpp"
#include "panel/PopoverHeaderTitleView.hpp"
#include "panel/PopoverListSources.hpp"
#include "panel/PopoverRowBindings.hpp"
#include "panel/PopoverToastOverlay.hpp"
#include "panel/RevealTransitions.hpp"
#include "state/AppStore.hpp"

#include <QPainter>
#include <algorithm>

namespace tovrin {

namespace {

constexpr int horizontalPadding = 16;
constexpr int verticalPadding = 14;
constexpr int rowSpacing = 11;
constexpr int headerHeight = 30;
constexpr int footerHeight = 24;
constexpr int footerPadding = 2;
constexpr int controlSpacing = 6;
constexpr int tabListSpacing = 9;

// Places a scaled button so that its face's top left lies at `x`, `y`.
void placeFace(ScaledButton* button, qreal x, qreal y) {
    // The face may be inset within the button's widget. With the face starting 4 inside it,
    // placing the button at x = 100 moves the widget to 96.
    const QRectF face = button->faceRect();
    button->move(qRound(x - face.left()), qRound(y - face.top()));
}

qreal faceWidth(const ScaledButton* button) {
    return button->faceRect().width();
}

// The hairline between the main area and the footer.
class PanelDivider : public QWidget {
public:
    explicit PanelDivider(QWidget* parent) : QWidget(parent) {
        setObjectName("divider");
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const DesignPalette palette = DesignPalette::of(*this);
        // Half a logical pixel high inside a widget of height 1, which is one physical pixel on a
        // screen with pixel ratio 2.
        painter.fillRect(QRectF(0, 0, width(), 0.5),
                         DesignPalette::withOpacity(palette.primary, palette.byScheme(0.14, 0.08)));
    }
};

} // namespace

// The row bindings take the hover state by reference, so it has to exist before them. The toast is
// created after its siblings and thus lies above them.
PopoverView::PopoverView(AppStore& store, QWidget* parent)
    : QWidget(parent), store_(store), hoverHeader_(new PanelHoverHeaderState(this)),
      revealTransitions_(new RevealTransitions(this)),
      rowBindings_(std::make_unique<PopoverRowBindings>(store, *hoverHeader_)),
      backdrop_(new PanelBackdrop(this)) {
    setObjectName("popoverView");
    setAccessibleName("Tovrin");
    setAttribute(Qt::WA_TranslucentBackground);
    backdrop_->setObjectName("cardBackdrop");
    backdrop_->setCardMargins({});
    buildHeader();
    buildMain();
    buildFooter();
    divider_ = new PanelDivider(this);
    toast_ = new PopoverToastOverlay(this);
    connectStore();
    resize(panelCardSize);
    // Qt delays the resize event of a hidden widget until it is shown, so the header and footer
    // rectangles may still be empty during these first refreshes; the layout functions return
    // early in that case.
    refreshChrome();
    refreshMainArea();
    toast_->setToast(store_.toastMessage(), store_.toastKind());
    // A toast that already stands in the store appears at full strength, with no entrance
    // animation.
    toast_->finishTransitions();
}

PopoverView::~PopoverView() = default;

void PopoverView::setEditorFactory(EditorFactory factory) {
    editorFactory_ = std::move(factory);
    // Forgets the modal and drops the editor made by the previous factory, so that
    // refreshMainArea() builds a new one at once if a modal is open and the vault is not locked.
    editorModal_ = ActiveModal();
    if (editor_) {
        editor_->deleteLater();
        editor_ = nullptr;
    }
    refreshMainArea();
}

void PopoverView::setCardBackdropVisible(bool visible) {
    backdrop_->setVisible(visible);
}

// ---- building ----

void PopoverView::buildHeader() {
    headerTitle_ = new PopoverHeaderTitleView(*hoverHeader_, this);
    addButton_ = new AddHeaderCircleButton(QString(), this);
    // The ids given to setHover() here and in the footer have to match those in
    // PopoverHeaderTitleView::labelFor(), otherwise the header keeps the brand.
    connect(addButton_, &ScaledButton::hoverChanged, this,
            [this](bool hovering) { hoverHeader_->setHover("add", hovering); });
    connect(addButton_, &QAbstractButton::clicked, this, &PopoverView::showAddMenu);

    refreshButton_ = new HeaderIconButton("arrow.clockwise", QString(), this);
    refreshButton_->setObjectName("refreshButton");
    refreshButton_->setFocusPolicy(Qt::NoFocus);
    connect(refreshButton_, &ScaledButton::hoverChanged, this,
            [this](bool hovering) { hoverHeader_->setHover("refresh", hovering); });
    connect(refreshButton_, &QAbstractButton::clicked, this,
            [this] { store_.syncMail(true, false); });

    settingsButton_ = new HeaderIconButton("gearshape", QString(), this);
    settingsButton_->setObjectName("settingsButton");
    settingsButton_->setFocusPolicy(Qt::NoFocus);
    connect(settingsButton_, &ScaledButton::hoverChanged, this,
            [this](bool hovering) { hoverHeader_->setHover("settings", hovering); });
    connect(settingsButton_, &QAbstractButton::clicked, this, [this] {
        if (store_.onRequestOpenSettings) {
            store_.onRequestOpenSettings();
        }
    });
    for (ScaledButton* button :
         std::initializer_list<ScaledButton*>{addButton_, refreshButton_, settingsButton_}) {
        button->adjustSize();
    }
}

void PopoverView::buildMain() {
    mainArea_ = new QWidget(this);
    mainArea_->setObjectName("mainArea");
    // Lock view, unreadable notice, list area and editor are siblings filling the same rectangle,
    // with refreshMainArea() deciding which is visible.
    lockView_ = new PanelLockView(mainArea_);
    connect(lockView_, &PanelLockView::unlockRequested, this,
            [this] { store_.revealGate().unlock(); });
    unreadableView_ = new PanelVaultUnreadableView(mainArea_);

    listArea_ = new QWidget(mainArea_);
    listArea_->setObjectName("listArea");
    tabBar_ = new PanelTabBar(listArea_);
    connect(tabBar_, &PanelTabBar::tabChosen, this,
            [this](MainTab tab) { store_.setSelectedTab(tab); });

    totpSource_ = std::make_unique<TotpListSource>(store_, *revealTransitions_, *rowBindings_);
    emailSource_ = std::make_unique<EmailListSource>(store_, *revealTransitions_, *rowBindings_);
    secretSource_ = std::make_unique<SecretListSource>(store_, *revealTransitions_, *rowBindings_);

    auto* totpEmpty = new PanelEmptyState("totpEmpty");
    connect(totpEmpty, &PanelEmptyState::buttonClicked, this, [this] { store_.scanScreenQR(); });
    auto* emailEmpty = new PanelEmptyState("emailEmpty");
    connect(emailEmpty, &PanelEmptyState::buttonClicked, this, [this] {
        // Decided at the click, with the same test refreshEmptyStates() uses for the button's
        // title: an enabled account means sync, none means open the settings. The two tests have
        // to stay alike or the button does something other than it says.
        const auto& accounts = store_.vault().imapAccounts;
        if (std::any_of(accounts.begin(), accounts.end(),
                        [](const ImapAccount& account) { return account.enabled; })) {
            store_.syncMail(true, false);
        } else if (store_.onRequestOpenSettings) {
            store_.onRequestOpenSettings();
        }
    });
    auto* secretEmpty = new PanelEmptyState("secretsEmpty");
    connect(secretEmpty, &PanelEmptyState::buttonClicked, this, [this] {
        store_.setActiveModal(ActiveModal::addSecret(std::nullopt, CredentialKind::kv));
    });

    // Lists and stale flags are both indexed by the tab's raw value, so an added tab needs a slot
    // in each.
    lists_[rawValue(MainTab::totp)] = new PanelListView(*totpSource_, totpEmpty, listArea_);
    lists_[rawValue(MainTab::email)] = new PanelListView(*emailSource_, emailEmpty, listArea_);
    lists_[rawValue(MainTab::secrets)] = new PanelListView(*secretSource_, secretEmpty, listArea_);
    lists_[rawValue(MainTab::totp)]->setObjectName("totpList");
    lists_[rawValue(MainTab::email)]->setObjectName("emailList");
    lists_[rawValue(MainTab::secrets)]->setObjectName("secretsList");
}

void PopoverView::buildFooter() {
    clearMailButton_ = new FooterClearEmailsButton(this);
    connect(clearMailButton_, &ScaledButton::hoverChanged, this,
            [this](bool hovering) { hoverHeader_->setHover("clear-mail", hovering); });
    connect(clearMailButton_, &QAbstractButton::clicked, this, [this] {
        // Clearing the mail can hide this button under the pointer, so its hover is withdrawn
        // first rather than waiting for a leave event; otherwise the header could be stuck on its
        // label.
        hoverHeader_->setHover("clear-mail", false);
        store_.clearMailCache();
    });
    clipboardPill_ = new FooterClipboardPillView(store_.clipboard().banner(), this);
    connect(clipboardPill_, &QAbstractButton::clicked, this,
            [this] { store_.clipboard().clearNow(); });
    connect(clipboardPill_, &FooterClipboardPillView::layoutChanged, this,
            &PopoverView::layoutFooter);
    lockButton_ = new FooterLockButton(this);
    lockButton_->adjustSize();
    connect(lockButton_, &ScaledButton::hoverChanged, this,
            [this](bool hovering) { hoverHeader_->setHover("lock", hovering); });
    connect(lockButton_, &QAbstractButton::clicked, this, [this] { store_.revealGate().lock(); });
    quitButton_ = new FooterQuitButton(this);
    connect(quitButton_, &ScaledButton::hoverChanged, this,
            [this](bool hovering) { hoverHeader_->setHover("quit", hovering); });
    connect(quitButton_, &QAbstractButton::clicked, this, [this] { store_.quit(); });
    saveMarker_ = new StatusMarker(this);
    saveMarker_->setObjectName("unsavedChangesMarker");
    connect(saveMarker_, &StatusMarker::layoutChanged, this, &PopoverView::layoutFooter);
    // The reason, for whoever cannot wait for the tooltip.
    connect(saveMarker_, &QAbstractButton::clicked, this, [this] {
        // The detail is folded into one line for the toast: "a\nb" becomes "a · b".
        store_.showToast(saveMarker_->detail().replace('\n', QStringLiteral(" · ")).toStdString(),
                         ToastKind::failure);
    });
}

void PopoverView::connectStore() {
    connect(revealTransitions_, &RevealTransitions::changed, this, [this](const RowKey& row) {
        // Heights change with a strip: the list lays itself out again,
        // keeping every row widget.
        refreshList(tabOf(row.kind), false);
    });
    connect(&store_.revealGate(), &RevealGate::revealChanged, this, &PopoverView::revealChanged);
    connect(&store_.revealGate(), &RevealGate::revealsCleared, this, &PopoverView::revealsCleared);
    connect(&store_, &AppStore::vaultChanged, this, &PopoverView::vaultChanged);
    connect(&store_, &AppStore::selectedTabChanged, this, [this] {
        // A new tab starts at its first row.
        store_.setSelectedIndex(0);
        refreshMainArea();
    });
    connect(&store_, &AppStore::activeModalChanged, this, [this] {
        refreshMainArea();
        refreshChrome();
    });
    connect(&store_, &AppStore::panelOpenNonceChanged, this, [this] {
        hoverHeader_->clearHover();
        store_.setSelectedIndex(0);
    });
    connect(&store_, &AppStore::selectedIndexChanged, this, &PopoverView::selectedIndexChanged);
    connect(&store_, &AppStore::saveStateChanged, this, [this] {
        // refreshChrome() goes first: through refreshSaveState() it fills in the unreadable notice
        // before refreshMainArea() makes it visible.
        refreshChrome();
        refreshMainArea();
    });
    connect(&store_, &AppStore::isLockedChanged, this, [this] {
        refreshChrome();
        refreshMainArea();
    });
    connect(&store_.revealGate(), &RevealGate::ownerCheckRefusalChanged, this,
            &PopoverView::refreshLockReason);
    connect(&store_, &AppStore::isSyncingMailChanged, this, [this] {
        refreshChrome();
        refreshEmptyStates();
    });
    // No new items, just a different busy mark, so the rows are rebound without deriving the list
    // again.
    connect(&store_, &AppStore::aiExtractingIdsChanged, this,
            [this] { refreshList(MainTab::email, false); });
    connect(&store_.clipboard(), &ClipboardGuard::copiedTargetChanged, this,
            &PopoverView::copiedTargetChanged);
    connect(&store_, &AppStore::toastMessageChanged, this,
            [this](const std::optional<std::string>& message) {
                // Message and kind arrive by separate signals. Each of the two handlers pairs the
                // new value with the store's present other one, so the order in which they are
                // sent does not matter once both have come.
                toast_->setToast(message, store_.toastKind());
                toast_->raise();
            });
    connect(&store_, &AppStore::toastKindChanged, this,
            [this](ToastKind kind) { toast_->setToast(store_.toastMessage(), kind); });
}

// ---- reacting to the store ----

void PopoverView::vaultChanged() {
    // Marks the three lists as out of date. refreshMainArea() derives the one on show, if there is
    // one; the others wait until their tab is chosen.
    listStale_ = {true, true, true};
    refreshChrome();
    refreshMainArea();
}

// Sets the header and footer from the store's present state, so it can be repeated freely. The
// layouts come last because the titles, visibility and save marker set before them decide the
// widths they use.
void PopoverView::refreshChrome() {
    const L10n texts = store_.l10n();
    const bool locked = store_.isLocked();
    headerTitle_->setL10n(texts);
    // Nothing can be added while the vault cannot be read; the button says why.
    const auto refusal = store_.changeRefusal();
    addButton_->setEnabled(!refusal);
    addButton_->setHelpText(qtText(refusal.value_or(std::string(texts.add()))));
    refreshButton_->setHelpText(qtText(texts.syncMail()));
    refreshButton_->setAccessibleName(qtText(texts.syncMail()));
    refreshButton_->setEmphasized(store_.isSyncingMail());
    refreshButton_->setSpinning(store_.isSyncingMail());
    refreshButton_->setEnabled(!store_.isSyncingMail());
    settingsButton_->setHelpText(qtText(texts.settings()));
    settingsButton_->setAccessibleName(qtText(texts.settings()));
    addButton_->setVisible(!locked);
    refreshButton_->setVisible(!locked);

    clearMailButton_->setTitle(qtText(texts.clear()));
    clearMailButton_->setHelpText(
        QString::fromStdString(texts.pick("清空邮箱验证码", "Clear mail codes")));
    clearMailButton_->setVisible(!locked && store_.activeModal().isNone() &&
                                 store_.selectedTab() == MainTab::email &&
                                 store_.visibleEmailCount() > 0);
    clipboardPill_->setL10n(texts);
    lockButton_->setHelpText(qtText(texts.lock()));
    lockButton_->setVisible(store_.vault().settings.requireTouchID && !locked);
    quitButton_->setTitle(qtText(texts.quit()));
    quitButton_->setHelpText(qtText(texts.quit()));
    lockView_->setL10n(texts);
    refreshLockReason();
    refreshSaveState();
    layoutHeader();
    layoutFooter();
}

void PopoverView::refreshLockReason() {
    const auto& refusal = store_.revealGate().ownerCheckRefusal();
    lockView_->setReason(refusal ? qtText(store_.revealGate().ownerCheckMessage(*refusal))
                                 : QString());
}

// One of four states is on show: a lock wins over an open modal, a modal over the unreadable
// notice, and the lists appear when none of these applies.
void PopoverView::refreshMainArea() {
    const bool locked = store_.isLocked();
    const ActiveModal& modal = store_.activeModal();
    lockView_->setVisible(locked);
    const bool unreadable = showsVaultUnreadable();
    unreadableView_->setVisible(unreadable);
    const bool showEditor = !locked && !modal.isNone();
    // An editor is kept as long as the modal stays equal. After a lock and unlock with the same
    // modal the old editor returns with its contents; a different modal gets a new editor.
    if (showEditor && (!editor_ || !(editorModal_ == modal))) {
        if (editor_) {
            // Deletion waits for the event loop, because this can be running inside a signal sent
            // by the editor itself.
            editor_->deleteLater();
        }
        editorModal_ = modal;
        editor_ =
            editorFactory_ ? editorFactory_(store_, modal, mainArea_) : new QWidget(mainArea_);
        editor_->setObjectName(editor_->objectName().isEmpty() ? QString("editor")
                                                               : editor_->objectName());
        editor_->setGeometry(mainArea_->rect());
    }
    if (editor_ && modal.isNone()) {
        // A closed editor is gone with what was typed into it; the next one
        // starts from its own item.
        editor_->hide();
        editor_->deleteLater();
        editor_ = nullptr;
        editorModal_ = ActiveModal();
    }
    if (editor_) {
        // Also needed for a new editor: a child added to a visible parent stays hidden until it is
        // shown.
        editor_->setVisible(showEditor);
    }
    listArea_->setVisible(!locked && modal.isNone() && !unreadable);
    // isVisibleTo() tells whether the area would be visible with the panel open. isVisible() is
    // false in a closed panel, and the lists would then not be brought up to date before it opens.
    if (listArea_->isVisibleTo(this)) {
        refreshTabBar();
        for (const MainTab tab : allMainTabs) {
            lists_[rawValue(tab)]->setVisible(tab == store_.selectedTab());
        }
        refreshList(store_.selectedTab(), listStale_[rawValue(store_.selectedTab())]);
    }
}

void PopoverView::refreshTabBar() {
    tabBar_->set(store_.selectedTab(),
                 {static_cast<qint64>(store_.vault().totps.size()),
                  static_cast<qint64>(store_.visibleEmailCount()),
                  static_cast<qint64>(store_.vault().secrets.size())},
                 store_.l10n());
}

void PopoverView::refreshList(MainTab tab, bool rederive) {
    // Lists of hidden tabs wait until they are shown.
    if (tab != store_.selectedTab() || !listArea_->isVisibleTo(this)) {
        // The flag can be raised here but not lowered: a request with rederive = false must not
        // cancel an earlier vault change that is still waiting.
        listStale_[rawValue(tab)] = listStale_[rawValue(tab)] || rederive;
        return;
    }
    // With TOTP on show, a vault change leaves the mail flag true; choosing the mail tab later
    // gets here with the flag set, derives the list once and clears the flag.
    if (rederive || listStale_[rawValue(tab)]) {
        switch (tab) {
        case MainTab::totp:
            totpSource_->rederive();
            break;
        case MainTab::email:
            emailSource_->rederive();
            break;
        case MainTab::secrets:
            secretSource_->rederive();
            break;
        }
        listStale_[rawValue(tab)] = false;
        refreshEmptyStates();
    }
    // Reloads even with unchanged items, since selection, copied mark, reveal strips and busy
    // marks are read when rows are bound.
    lists_[rawValue(tab)]->reload();
}

void PopoverView::refreshLists(bool rederive) {
    for (const MainTab tab : allMainTabs) {
        refreshList(tab, rederive);
    }
}

void PopoverView::refreshEmptyStates() {
    const L10n texts = store_.l10n();
    // The unchecked casts here rely on buildMain() having given the lists PanelEmptyState widgets.
    static_cast<PanelEmptyState*>(list(MainTab::totp)->emptyState())
        ->set("qrcode.viewfinder", qtText(texts.noTwoFAItems()), qtText(texts.scanQR()), true);
    const auto& accounts = store_.vault().imapAccounts;
    const bool hasAccount = std::any_of(accounts.begin(), accounts.end(),
                                        [](const ImapAccount& account) { return account.enabled; });
    auto* emailEmpty = static_cast<PanelEmptyState*>(list(MainTab::email)->emptyState());
    if (hasAccount) {
        emailEmpty->set("envelope.badge.shield.half.filled", qtText(texts.noMailCodes()),
                        qtText(texts.syncMail()), !store_.isSyncingMail());
    } else {
        emailEmpty->set("envelope.badge.shield.half.filled",
                        QString::fromStdString(texts.pick("未添加邮箱", "No mail accounts")),
                        qtText(texts.addAccount()), true);
    }
    static_cast<PanelEmptyState*>(list(MainTab::secrets)->emptyState())
        ->set("lock.shield", qtText(texts.noCredentials()), qtText(texts.addCredential()), true);
}

bool PopoverView::showsVaultUnreadable() const {
    // Only the placeholder is in memory then; a vault loaded before stays
    // on show, and the marker says the file went unreadable since.
    return !store_.isLocked() && store_.activeModal().isNone() &&
           store_.vaultReadFailure().has_value() && !store_.hasLoadedVault();
}

void PopoverView::refreshSaveState() {
    const L10n texts = store_.l10n();
    if (store_.vaultReadFailure()) {
        unreadableView_->set(texts, qtText(texts.coreError(*store_.vaultReadFailure())),
                             QString::fromStdString(store_.vaultFilePath().string()));
    }
    const auto notice = store_.saveNotice();
    // The unreadable vault has the main area to say so.
    const bool inMainArea = notice && notice->kind == VaultSaveNotice::Kind::vaultUnreadable &&
                            !store_.hasLoadedVault();
    // An unreadable vault with nothing loaded is told in the main area, so the marker stays empty.
    // If a vault had been loaded before, or the notice is of another kind, the marker carries it.
    if (notice && !inMainArea) {
        saveMarker_->setNotice(qtText(notice->title), qtText(notice->detail));
    } else {
        saveMarker_->setNotice({}, {});
    }
}

void PopoverView::selectedIndexChanged() {
    const MainTab tab = store_.selectedTab();
    // The reload comes before the scroll so that the target row is sought in an up-to-date list.
    // selectedRow() can be empty, and then no scroll is asked for.
    refreshList(tab, false);
    if (const auto rowId = store_.selectedRow()) {
        lists_[rawValue(tab)]->scrollToRowCentred(rowKeyName(*rowId));
    }
}

// ---- layout ----

void PopoverView::resizeEvent(QResizeEvent*) {
    backdrop_->setGeometry(rect());
    // QRect::bottom() and right() are one less than top + height and left + width, hence the + 1
    // terms from here on.
    const QRect content =
        rect().adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    headerRect_ = QRect(content.left(), content.top(), content.width(), headerHeight);
    footerRect_ =
        QRect(content.left(), content.bottom() + 1 - footerHeight, content.width(), footerHeight);
    // The main area ends 11 above the divider, which is 1 high and lies 11 above the footer. In a
    // 400 x 600 panel the content is 368 x 572 at (16, 14), the header covers y 14 to 43 and the
    // footer starts at 562. The main area then starts at 55 and is 562 - 11 - 1 - 11 - 55 = 484
    // high, with the divider at 550.
    mainRect_ = QRect(content.left(), headerRect_.bottom() + 1 + rowSpacing, content.width(),
                      footerRect_.top() - rowSpacing - 1 - rowSpacing -
                          (headerRect_.bottom() + 1 + rowSpacing));
    mainArea_->setGeometry(mainRect_);
    lockView_->setGeometry(mainArea_->rect());
    unreadableView_->setGeometry(mainArea_->rect());
    listArea_->setGeometry(mainArea_->rect());
    if (editor_) {
        editor_->setGeometry(mainArea_->rect());
    }
    tabBar_->setGeometry(0, 0, listArea_->width(), PanelTabBar::height);
    const int listTop = PanelTabBar::height + tabListSpacing;
    for (PanelListView* list : lists_) {
        list->setGeometry(0, listTop, listArea_->width(), listArea_->height() - listTop);
    }
    divider_->setGeometry(footerRect_.left(), footerRect_.top() - rowSpacing - 1,
                          footerRect_.width(), 1);
    // The toast spans the whole panel, not just its capsule, because it works out the capsule's
    // place from its own size.
    toast_->setGeometry(rect());
    toast_->raise();
    layoutHeader();
    layoutFooter();
}

void PopoverView::layoutHeader() {
    if (headerRect_.isEmpty()) {
        return;
    }
    qreal right = headerRect_.right() + 1;
    const qreal top = headerRect_.top();
    // Works from right to left, moving the edge by the face width and then the gap. With faces 28
    // wide and the edge at 384, settings lands at 356, refresh at 322 and add at 288, and the
    // title gets what is left up to 282.
    const auto placeRight = [&](ScaledButton* button) {
        right -= faceWidth(button);
        placeFace(button, right, top + (headerHeight - button->faceRect().height()) / 2);
        right -= controlSpacing;
    };
    placeRight(settingsButton_);
    // A hidden button takes no room, so the title grows into its place while the vault is locked.
    if (refreshButton_->isVisibleTo(this)) {
        placeRight(refreshButton_);
    }
    if (addButton_->isVisibleTo(this)) {
        placeRight(addButton_);
    }
    headerTitle_->setGeometry(headerRect_.left(), headerRect_.top(),
                              std::max(0, qRound(right) - headerRect_.left()), headerHeight);
}

void PopoverView::layoutFooter() {
    if (footerRect_.isEmpty()) {
        return;
    }
    const qreal top = footerRect_.top();
    const auto centredTop = [&](ScaledButton* button) {
        return top + (footerHeight - button->faceRect().height()) / 2;
    };
    qreal left = footerRect_.left() + footerPadding;
    if (clearMailButton_->isVisibleTo(this)) {
        placeFace(clearMailButton_, left, centredTop(clearMailButton_));
        left += faceWidth(clearMailButton_) + controlSpacing;
    }
    if (clipboardPill_->isShowing()) {
        placeFace(clipboardPill_, left, centredTop(clipboardPill_));
    }
    // The right side fills from the edge inwards: quit, then lock, then the marker. From 382, a
    // quit face 40 wide starts at 342 and a lock face 24 wide at 342 - 6 - 24 = 312.
    qreal right = footerRect_.right() + 1 - footerPadding;
    right -= faceWidth(quitButton_);
    placeFace(quitButton_, right, centredTop(quitButton_));
    if (lockButton_->isVisibleTo(this)) {
        right -= controlSpacing + faceWidth(lockButton_);
        placeFace(lockButton_, right, centredTop(lockButton_));
    }
    if (saveMarker_->isVisibleTo(this)) {
        right -= controlSpacing + faceWidth(saveMarker_);
        placeFace(saveMarker_, right, centredTop(saveMarker_));
    }
}

void PopoverView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A secret must not be on screen the next time the panel opens.
    store_.revealGate().hideAll();
}

// Ends the tab, toast and reveal animations together, so the panel stands in its final state
// without waiting for them to run out.
void PopoverView::finishTransitions() {
    tabBar_->finishTransitions();
    toast_->finishTransitions();
    revealTransitions_->finish();
}

} // namespace tovrin
