#include "panel/InlineTotpEditorView.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/OtpSecondaryPillButton.hpp"
#include "core/base/ItemId.hpp"
#include "core/base/Text.hpp"
#include "core/totp/MigrationPayload.hpp"
#include "core/totp/OtpauthUri.hpp"
#include "core/totp/TotpEngine.hpp"
#include "core/totp/TotpError.hpp"
#include "panel/EditorCaption.hpp"
#include "panel/EditorChipGroup.hpp"
#include "panel/EditorErrorRow.hpp"
#include "panel/EditorFieldGroup.hpp"
#include "panel/EditorHairline.hpp"
#include "panel/EditorLineEdit.hpp"
#include "panel/EditorSecretField.hpp"
#include "panel/PanelText.hpp"
#include "state/AppStore.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cctype>

namespace tovrin {

namespace {

// Chips are built from these arrays in this order, and a clicked index is looked up in them again.
// The 64-bit type matters too: `indexOf()` deduces one type from both the array and the value, so
// the two have to match.
constexpr std::array<std::int64_t, 2> digitOptions{6, 8};
constexpr std::array<std::int64_t, 2> periodOptions{30, 60};
constexpr std::array<TotpAlgorithm, 3> algorithmOptions{TotpAlgorithm::sha1, TotpAlgorithm::sha256,
                                                        TotpAlgorithm::sha512};

// With `digitOptions`, 8 gives 1 and 7 gives -1, which stands for no chip.
template <class Value, size_t N> int indexOf(const std::array<Value, N>& options, Value value) {
    const auto found = std::find(options.begin(), options.end(), value);
    return found == options.end() ? -1 : int(found - options.begin());
}

// The three option groups share one look. They are created with a null parent and get theirs in
// `buildForm()`.
EditorChipGroup* optionChips(const QString& name, QWidget* parent) {
    return new EditorChipGroup(
        name, EditorChipGroup::Style{},
        [](int, bool selected, const DesignPalette& palette) {
            return EditorChipGroup::plainColors(selected, palette);
        },
        parent);
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    // The length check comes first because `std::equal` reads as many characters from `text` as
    // the prefix has; "otp" is refused here, 3 against 10.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // `std::tolower` is undefined for negative values, and a plain `char` from UTF-8
               // text can be negative, hence the casts.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

// `editing_` decides the mode for the life of the editor: with a value it is an edit, without one
// a new item.
InlineTotpEditorView::InlineTotpEditorView(AppStore& store, std::optional<TotpItem> editing,
                                           QWidget* parent)
    : InlineEditorFrame(store, "totpEditor", 10, parent), editing_(std::move(editing)),
      issuerField_(new EditorLineEdit("issuerField", DesignFont::system(12))),
      accountField_(new EditorLineEdit("accountField", DesignFont::system(12))),
      secretField_(new EditorSecretField("secret")),
      digitsChips_(optionChips("digitsChips", nullptr)),
      periodChips_(optionChips("periodChips", nullptr)),
      algorithmChips_(optionChips("algorithmChips", nullptr)), optionsCaption_(new EditorCaption) {
    // Rows first, then texts and chips, then values: `applyTexts()` sets captions on groups made
    // in `buildForm()`, and `setOptions()` selects among chips made in `applyTexts()`.
    buildForm();
    applyTexts();
    // What the form starts with; nothing else fills it until the user acts.
    if (editing_) {
        issuerField_->setText(qtText(editing_->issuer));
        accountField_->setText(qtText(editing_->account));
        secretField_->edit()->setText(qtText(editing_->secret));
        // Goes in as stored, even when no chip matches, so saving an old item does not change its
        // codes.
        setOptions(editing_->digits, editing_->period, editing_->algorithm);
    } else {
        setOptions(6, 30, TotpAlgorithm::sha1);
    }
    // A new item's secret is always typed in the clear; a stored one starts
    // masked and has reveal and copy.
    secretField_->setRevealOffered(editing_.has_value());
    secretField_->setCopyOffered(editing_.has_value());
    secretField_->setRevealed(!editing_.has_value());
    // Sets the texts again on each vault change; the fields' contents and the chosen options are
    // not written.
    connect(&store, &AppStore::vaultChanged, this, &InlineTotpEditorView::applyTexts);
}

// Creates the import rows for a new item, then the rows both modes share, and connects them. The
// order of the `addWidget()` calls is the order on screen.
void InlineTotpEditorView::buildForm() {
    QVBoxLayout* form = this->form();
    // When editing, none of the pointers set in this block gets a widget; `applyTexts()` tests
    // `scanButton_` on behalf of the whole set.
    if (!editing_) {
        scanButton_ = new OtpSecondaryPillButton(
            QString(), OtpSecondaryPillButton::Style{9, 30, 8, true, true}, this);
        scanButton_->setObjectName("scanQrButton");
        scanButton_->setSymbol("qrcode.viewfinder");
        clipboardButton_ = new OtpSecondaryPillButton(
            QString(), OtpSecondaryPillButton::Style{9, 30, 8, true, false}, this);
        clipboardButton_->setObjectName("clipboardQrButton");
        clipboardButton_->setSymbol("doc.on.clipboard");
        for (auto* button : {scanButton_, clipboardButton_}) {
            button->setFocusPolicy(Qt::NoFocus);
            // Expanding width with equal stretch gives the two buttons the same share of the row.
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
        auto* capture = new QHBoxLayout;
        capture->setSpacing(7);
        capture->addWidget(scanButton_, 1);
        capture->addWidget(clipboardButton_, 1);
        form->addLayout(capture);
        connect(scanButton_, &QAbstractButton::clicked, this, &InlineTotpEditorView::scanQR);
        connect(clipboardButton_, &QAbstractButton::clicked, this,
                &InlineTotpEditorView::scanClipboard);

        uriField_ = new EditorLineEdit("uriField", DesignFont::system(11.5));
        uriField_->setPlaceholderText("otpauth://");
        importGroup_ = new EditorFieldGroup(uriField_, this);
        form->addWidget(importGroup_);
        uriErrorRow_ = new EditorErrorRow(this);
        uriErrorRow_->setObjectName("uriErrorRow");
        form->addWidget(uriErrorRow_);
        // Fires on each change, typed or pasted, so the fields fill without waiting for Save.
        connect(uriField_, &QLineEdit::textChanged, this, &InlineTotpEditorView::uriChanged);
        hairline_ = new EditorHairline(this);
        form->addWidget(hairline_);
    }
    issuerField_->setPlaceholderText("GitHub");
    issuerGroup_ = new EditorFieldGroup(issuerField_, this);
    accountGroup_ = new EditorFieldGroup(accountField_, this);
    secretField_->edit()->setPlaceholderText("QWKTKZ7DEVTT4VCD");
    secretGroup_ = new EditorFieldGroup(secretField_, this);
    form->addWidget(issuerGroup_);
    form->addWidget(accountGroup_);
    form->addWidget(secretGroup_);
    connect(secretField_, &EditorSecretField::revealClicked, this,
            &InlineTotpEditorView::toggleReveal);
    // Selects the overload without arguments, since the name `copySecret` also belongs to a method
    // of the frame that takes three.
    connect(secretField_, &EditorSecretField::copyClicked, this,
            qOverload<>(&InlineTotpEditorView::copySecret));

    auto* options = new QWidget(this);
    options->setObjectName("options");
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    optionsLayout->setSpacing(5);
    optionsLayout->addWidget(optionsCaption_);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    for (EditorChipGroup* group : {digitsChips_, periodChips_, algorithmChips_}) {
        group->setParent(options);
        chips->addWidget(group, 1);
    }
    // The algorithm group has three chips: give it twice the room of the others.
    chips->setStretch(0, 2);
    // The stretches add up to 8, so digits and period get a quarter of the row each and the
    // algorithm half. They replace the equal stretch of 1 given in the loop.
    chips->setStretch(1, 2);
    chips->setStretch(2, 4);
    optionsLayout->addLayout(chips);
    form->addWidget(options);
    // Each group changes one option and passes the other two on as they are, so an unlisted period
    // such as 45 s survives a click on a digits chip.
    connect(digitsChips_, &EditorChipGroup::chosen, this,
            [this](int index) { setOptions(digitOptions[size_t(index)], period_, algorithm_); });
    connect(periodChips_, &EditorChipGroup::chosen, this,
            [this](int index) { setOptions(digits_, periodOptions[size_t(index)], algorithm_); });
    connect(algorithmChips_, &EditorChipGroup::chosen, this,
            [this](int index) { setOptions(digits_, period_, algorithmOptions[size_t(index)]); });
    finishForm();
}

// Sets captions, placeholders and chips in the current language. It runs again on every vault
// change, so it writes nothing into the input fields.
void InlineTotpEditorView::applyTexts() {
    const L10n texts = store().l10n();
    setTitleTexts(std::string(editing_ ? texts.editTwoFA() : texts.addTwoFA()));
    // Stands for the whole import block: the clipboard button and the import group were created
    // together with this button.
    if (scanButton_) {
        scanButton_->setText(qtText(texts.scanQR()));
        scanButton_->setAccessibleName(qtText(texts.scanQR()));
        clipboardButton_->setText(qtText(texts.pick("剪贴板", "Clipboard")));
        clipboardButton_->setAccessibleName(clipboardButton_->text());
        importGroup_->setCaption(qtText(texts.importUri()));
    }
    issuerGroup_->setCaption(qtText(texts.service()));
    accountGroup_->setCaption(qtText(texts.account()));
    accountField_->setPlaceholderText(qtText(texts.optional()));
    secretGroup_->setCaption(qtText(texts.secret()));
    secretField_->setTexts(texts);
    optionsCaption_->setText(qtText(std::string(texts.digits()) + " · " +
                                    std::string(texts.period()) + " · " +
                                    std::string(texts.algorithm())));
    std::vector<EditorChipGroup::Chip> digitChips;
    for (const auto value : digitOptions) {
        const std::string number = std::to_string(value);
        digitChips.push_back({QString("digits-%1").arg(value),
                              qtText(texts.pick(number + " 位", number + "d")),
                              {}});
    }
    digitsChips_->setChips(digitChips);
    std::vector<EditorChipGroup::Chip> periodChips;
    for (const auto value : periodOptions) {
        periodChips.push_back({QString("period-%1").arg(value), QString("%1s").arg(value), {}});
    }
    periodChips_->setChips(periodChips);
    std::vector<EditorChipGroup::Chip> algorithmChips;
    for (const auto value : algorithmOptions) {
        const QString name = qtText(rawValue(value));
        algorithmChips.push_back({"algorithm-" + name, name, {}});
    }
    algorithmChips_->setChips(algorithmChips);
}

bool InlineTotpEditorView::isSecretRevealed() const {
    return secretField_->isRevealed();
}

// The one place where the three options change, so members and chips cannot drift apart.
void InlineTotpEditorView::setOptions(std::int64_t digits, std::int64_t period,
                                      TotpAlgorithm algorithm) {
    digits_ = digits;
    period_ = period;
    algorithm_ = algorithm;
    refreshChips();
}

void InlineTotpEditorView::refreshChips() {
    // A value that no chip offers (7 digits, 45 s) selects none and is kept.
    digitsChips_->setSelectedIndex(indexOf(digitOptions, digits_));
    periodChips_->setSelectedIndex(indexOf(periodOptions, period_));
    algorithmChips_->setSelectedIndex(indexOf(algorithmOptions, algorithm_));
}

void InlineTotpEditorView::uriChanged(const QString& text) {
    // The parameter `text` does not hide the namespace here, because a name before `::` is looked
    // up among namespaces and types only.
    const std::string trimmed = text::trimmed(text.toStdString());
    if (!startsWithIgnoringCase(trimmed, "otpauth://")) {
        uriErrorRow_->setText({});
        return; // a migration link waits for Save
    }
    try {
        // Parsed in full before a field is written, so an error cannot leave the form half filled.
        // The store's clock is passed in for the time.
        const TotpItem parsed =
            TotpEngine::parseOtpauthURI(trimmed, [this] { return store().now(); });
        issuerField_->setText(qtText(parsed.issuer));
        accountField_->setText(qtText(parsed.account));
        secretField_->edit()->setText(qtText(parsed.secret));
        setOptions(parsed.digits, parsed.period, parsed.algorithm);
        uriErrorRow_->setText({});
        // A message from an earlier Save refers to the values just replaced.
        setErrorText({});
    } catch (const TotpError& error) {
        // Said at once, under the field: a URI that fills nothing would
        // otherwise leave the user to find out at Save, from the fields.
        uriErrorRow_->setText(qtText(store().l10n().coreError(error.description())));
    }
}

// Imports all items of a migration link at once and closes the editor. On a link that does not
// parse or a refusal by the store it returns false, with the reason in the error row and the
// editor still open.
bool InlineTotpEditorView::importMigration(const std::string& uri) {
    std::vector<TotpItem> items;
    try {
        items = TotpEngine::parseMigrationURI(uri, [this] { return store().now(); });
    } catch (const TotpError& error) {
        setErrorText(store().l10n().coreError(error.description()));
        return false;
    }
    AppStore& store = this->store();
    // The store can turn the import down; the editor then stays open so that the user can read
    // why.
    if (!store.importTotpItems(items, store.l10n().importedTwoFAItems(0))) {
        setErrorText(store.changeRefusal().value_or(""));
        return false;
    }
    store.setActiveModal(ActiveModal::none());
    return true;
}

// Takes one of two paths. A new item with a migration link in the URI field goes to
// `importMigration()`; otherwise the fields are checked and stored as one item.
void InlineTotpEditorView::save() {
    AppStore& store = this->store();
    // `uriField_` is created for new items only, so it must not be read during an edit.
    if (!editing_) {
        const std::string uri = text::trimmed(uriField_->text().toStdString());
        // The link wins over whatever the other fields hold, because it may carry several items
        // and this form describes one.
        if (startsWithIgnoringCase(uri, "otpauth-migration://")) {
            importMigration(uri);
            return;
        }
    }
    // A character outside Base32 refuses the secret: dropping it would save
    // another key, whose codes the site would never accept.
    std::string normalized;
    try {
        // The returned form is what gets stored, not the raw text of the field.
        normalized = TotpEngine::validatedSecret(secretField_->edit()->text().toStdString());
    } catch (const TotpError&) {
        setErrorText(store.l10n().pick("密钥格式无效", "Invalid Base32 secret"));
        return;
    }
    const Date now = store.now();
    // A blank issuer is stored as "2FA", while the account may stay empty and is kept as typed. An
    // edit keeps id, favourite mark, tags and creation date; a new item gets `now` for both dates.
    const TotpItem item(editing_ ? editing_->id : newItemId(),
                        trimmedNonEmpty(issuerField_->text().toStdString()).value_or("2FA"),
                        accountField_->text().toStdString(), normalized, digits_, period_,
                        algorithm_, editing_ ? editing_->favorite : false,
                        editing_ ? editing_->tags : std::vector<std::string>{},
                        editing_ ? editing_->createdAt : now, now);
    // Taken from the finished item, so the toast shows the name as it results from the stored
    // values.
    const std::string name = item.displayName();
    const L10n texts = store.l10n();
    // Said once the item is on disk; a failed save says so instead.
    auto saved = store.toastWhenSaved(editing_ ? texts.pick("已更新 " + name, "Updated " + name)
                                               : texts.pick("已添加 " + name, "Added " + name));
    if (!store.upsertTotp(item, std::move(saved))) {
        // Nothing was taken: the form stays as typed, with the reason.
        setErrorText(store.changeRefusal().value_or(""));
        return;
    }
    // Switches to the list that holds the item before the editor closes.
    store.setSelectedTab(MainTab::totp);
    // This editor goes once the modal closes; touch nothing of it after.
    store.setActiveModal(ActiveModal::none());
}

void InlineTotpEditorView::toggleReveal() {
    // Hiding is immediate; revealing needs consent. The button is offered only for a stored item,
    // so a new one has no case of its own here.
    if (secretField_->isRevealed()) {
        secretField_->setRevealed(false);
        return;
    }
    // Capturing `this` is enough, because `revealAfterConsent()` drops the call when the editor no
    // longer exists.
    revealAfterConsent([this] { secretField_->setRevealed(true); });
}

// Hands the field to the frame's method of the same name, which copies at once if the secret is
// revealed and asks for consent if not.
void InlineTotpEditorView::copySecret() {
    InlineEditorFrame::copySecret(secretField_->edit(), secretField_->isRevealed(),
                                  std::string(store().l10n().secret()));
}

void InlineTotpEditorView::scanQR() {
    // Fetched before the modal closes, because that may destroy this editor while the scan still
    // needs the store.
    AppStore& store = this->store();
    // The editor closes first and what was typed in it is dropped; the scan then runs from the
    // store, not from this form.
    store.setActiveModal(ActiveModal::none());
    store.scanScreenQR();
}

// Follows the same order as `scanQR()`, with the clipboard as the source: store reference first,
// then close, then scan.
void InlineTotpEditorView::scanClipboard() {
    AppStore& store = this->store();
    store.setActiveModal(ActiveModal::none());
    store.scanClipboardQR();
}

} // namespace tovrin
