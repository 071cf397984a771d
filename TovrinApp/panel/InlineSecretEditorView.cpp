/*
 * Builds the credential form, keeps it in step with the chosen kind and policy, and turns it into
 * a SecretItem on Save. The constructor creates the widgets, has `buildForm()` arrange and connect
 * them, and then copies in the item being edited. Chip clicks go through `setKind()` and
 * `setAiPolicy()`, which change the state first and then redraw from it. `save()` checks the
 * fields in order, stops at the first problem, and closes the editor once the store accepts the
 * item.
 */
#include "panel/InlineSecretEditorView.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "core/base/ItemId.hpp"
#include "core/base/Text.hpp"
#include "core/totp/TotpEngine.hpp"
#include "core/totp/TotpError.hpp"
#include "panel/EditorCaption.hpp"
#include "panel/EditorChipGroup.hpp"
#include "panel/EditorFieldGroup.hpp"
#include "panel/EditorLineEdit.hpp"
#include "panel/EditorSecretField.hpp"
#include "panel/PanelText.hpp"
#include "state/AppStore.hpp"

#include <QVBoxLayout>
#include <array>

namespace tovrin {

namespace {

// The order here is the order of the chips: `applyTexts()` builds them from these arrays, and the
// index of a clicked chip is used to look the value up again.
constexpr std::array<CredentialKind, 2> kinds{CredentialKind::kv, CredentialKind::login};
constexpr std::array<AiAccessPolicy, 3> policies{AiAccessPolicy::deny, AiAccessPolicy::prompt,
                                                 AiAccessPolicy::allow};

// The index is ignored: both kinds share the plain colours, while the policies below have colours
// of their own.
EditorChipGroup::Colors kindColors(int, bool selected, const DesignPalette& palette) {
    return EditorChipGroup::plainColors(selected, palette);
}

// A chosen policy wears its meaning: neutral for deny, orange for asking,
// green for letting agents read the credential unasked.
EditorChipGroup::Colors policyColors(int index, bool selected, const DesignPalette& palette) {
    if (!selected) {
        return {palette.secondary, Qt::transparent, Qt::transparent};
    }
    // `index` is not checked, so it has to be a position in `policies`, 0 to 2.
    switch (policies[size_t(index)]) {
    case AiAccessPolicy::prompt:
        return {palette.isDark ? palette.orange : DesignPalette::rgb(0.78, 0.42, 0.04),
                DesignPalette::withOpacity(palette.orange, palette.byScheme(0.22, 0.14)),
                DesignPalette::withOpacity(palette.orange, 0.36)};
    case AiAccessPolicy::allow:
        return {palette.isDark ? DesignPalette::rgb(0.3, 0.85, 0.48)
                               : DesignPalette::rgb(0.1, 0.56, 0.28),
                DesignPalette::withOpacity(palette.green, palette.byScheme(0.22, 0.14)),
                DesignPalette::withOpacity(palette.green, 0.36)};
    // Deny leaves the switch for the neutral colours below, which also give the function a return
    // on every path.
    case AiAccessPolicy::deny:
        break;
    }
    return {palette.primary, DesignPalette::white(palette.byScheme(0.15, 0.9)),
            DesignPalette::withOpacity(palette.primary, palette.byScheme(0.16, 0.08))};
}

// Gives the position of `value`, or -1 when the array does not hold it; for example
// `AiAccessPolicy::prompt` is 1 in `policies`.
template <class Value, size_t N> int indexOf(const std::array<Value, N>& options, Value value) {
    for (size_t index = 0; index < N; ++index) {
        if (options[index] == value) {
            return int(index);
        }
    }
    return -1;
}

} // namespace

// `kind_` reads `editing_` and not the parameter, whose content has been moved out by then. This
// relies on `editing_` being declared before `kind_` in the class, since members are initialised
// in that order. `defaultKind` counts only for a new credential.
InlineSecretEditorView::InlineSecretEditorView(AppStore& store, std::optional<SecretItem> editing,
                                               CredentialKind defaultKind, QWidget* parent)
    : InlineEditorFrame(store, "secretEditor", 9, parent), editing_(std::move(editing)),
      kind_(editing_ ? editing_->kind : defaultKind),
      kindSegment_(new EditorChipGroup(
          "kindSegment", EditorChipGroup::Style{3, 3, 11, 8, 27, 11.5, 0, 10.5, true, 0.22, 0.85},
          kindColors, this)),
      policyChips_(new EditorChipGroup(
          "policyChips", EditorChipGroup::Style{3, 3, 10, 7.5, 26, 11, 0.6, 11, false, 0.2, 0.85},
          policyColors, this)),
      nameField_(new EditorLineEdit("nameField", DesignFont::monospaced(12))),
      domainField_(new EditorLineEdit("domainField", DesignFont::system(12))),
      usernameField_(new EditorLineEdit("usernameField", DesignFont::system(12))),
      valueField_(new EditorSecretField("value")),
      noteField_(new EditorLineEdit("noteField", DesignFont::system(12))),
      policyCaption_(new EditorCaption) {
    addAboveForm(kindSegment_);
    // Has to run before the fields are filled: until it has created one of the two TOTP fields,
    // `totpField()` returns null.
    buildForm();
    if (editing_) {
        nameField_->setText(qtText(editing_->name));
        domainField_->setText(qtText(editing_->domain));
        usernameField_->setText(qtText(editing_->username));
        valueField_->edit()->setText(qtText(editing_->value));
        totpField()->setText(qtText(editing_->totpSecret));
        noteField_->setText(qtText(editing_->note));
        // A new credential skips this and keeps the initial policy, deny.
        aiPolicy_ = editing_->aiPolicy;
    }
    valueField_->setCopyOffered(editing_.has_value());
    // This field exists only when a TOTP secret is stored, so copy is offered without a further
    // condition.
    if (storedTotpField_) {
        storedTotpField_->setCopyOffered(true);
    }
    applyTexts();
    refreshKind();
    // Comes after `applyTexts()`, which puts in the chips that the index refers to.
    policyChips_->setSelectedIndex(indexOf(policies, aiPolicy_));
    // Texts are set again whenever the vault changes. `applyTexts()` replaces captions,
    // placeholders and chips, and does not call `setText()` on an input, so a half-typed form
    // survives it.
    connect(&store, &AppStore::vaultChanged, this, &InlineSecretEditorView::applyTexts);
}

// Wraps each input in a group that carries its caption, so that `refreshKind()` can hide input and
// caption together. It reads `editing_` to choose the TOTP row but fills in no values; the
// constructor does that afterwards.
void InlineSecretEditorView::buildForm() {
    QVBoxLayout* form = this->form();
    nameGroup_ = new EditorFieldGroup(nameField_, this);
    domainGroup_ = new EditorFieldGroup(domainField_, this);
    usernameGroup_ = new EditorFieldGroup(usernameField_, this);
    valueGroup_ = new EditorFieldGroup(valueField_, this);
    // The stored secret decides the row, not the field: clearing it does not
    // turn a masked row into a plain one.
    if (editing_ && !editing_->totpSecret.empty()) {
        storedTotpField_ = new EditorSecretField("totp");
        totpGroup_ = new EditorFieldGroup(storedTotpField_, this);
    } else {
        // Exactly one of the two TOTP pointers is set from here on, and `totpField()` relies on
        // that.
        plainTotpField_ = new EditorLineEdit("totpField", DesignFont::monospaced(12));
        totpGroup_ = new EditorFieldGroup(plainTotpField_, this);
    }
    noteGroup_ = new EditorFieldGroup(noteField_, this);
    for (EditorFieldGroup* group :
         {nameGroup_, domainGroup_, usernameGroup_, valueGroup_, totpGroup_, noteGroup_}) {
        form->addWidget(group);
    }
    usernameField_->setPlaceholderText("name@example.com");

    auto* policy = new QWidget(this);
    policy->setObjectName("aiAccess");
    auto* policyLayout = new QVBoxLayout(policy);
    policyLayout->setContentsMargins(0, 0, 0, 0);
    policyLayout->setSpacing(5);
    policyLayout->addWidget(policyCaption_);
    policyChips_->setParent(policy);
    policyLayout->addWidget(policyChips_);
    form->addWidget(policy);
    // Comes after the last row, because it closes the form with the error row and a stretch.
    finishForm();

    // `storedTotpField_` is null when no TOTP secret was stored, hence the check inside the loop.
    for (EditorSecretField* field : {valueField_, storedTotpField_}) {
        if (!field) {
            continue;
        }
        // The captured `field` is also the sender, so the connection cannot outlive it.
        connect(field, &EditorSecretField::revealClicked, this,
                [this, field] { toggleReveal(field); });
        connect(field, &EditorSecretField::copyClicked, this, [this, field] { copyFrom(field); });
    }
    connect(kindSegment_, &EditorChipGroup::chosen, this,
            [this](int index) { setKind(kinds[size_t(index)]); });
    connect(policyChips_, &EditorChipGroup::chosen, this,
            [this](int index) { setAiPolicy(policies[size_t(index)]); });
}

// The line edit behind whichever TOTP row was built, so that filling, texts and Save need not know
// which one it is.
EditorLineEdit* InlineSecretEditorView::totpField() const {
    return storedTotpField_ ? storedTotpField_->edit() : plainTotpField_;
}

// Sets every text that depends on the language or the kind. It runs at construction, on each vault
// change and from `refreshKind()`, so it has to stay repeatable and must not alter the user's
// input.
void InlineSecretEditorView::applyTexts() {
    const L10n texts = store().l10n();
    setTitleTexts(std::string(editing_ ? texts.editCredential() : texts.addCredential()));
    std::vector<EditorChipGroup::Chip> kindChips;
    for (const CredentialKind kind : kinds) {
        kindChips.push_back({"kind-" + qtText(rawValue(kind)), qtText(texts.kindLabel(kind)),
                             kind == CredentialKind::login ? "person.badge.key.fill" : "key.fill"});
    }
    kindSegment_->setChips(kindChips);
    std::vector<EditorChipGroup::Chip> policyChips;
    for (const AiAccessPolicy policy : policies) {
        policyChips.push_back(
            {"policy-" + qtText(rawValue(policy)), qtText(texts.policyLabel(policy)), {}});
    }
    policyChips_->setChips(policyChips);
    policyCaption_->setText(qtText(texts.aiAccess()));
    // The name and value rows serve both kinds under different wording, which is why a change of
    // kind has to come through here as well.
    const bool login = kind_ == CredentialKind::login;
    nameGroup_->setCaption(qtText(texts.name()));
    nameField_->setPlaceholderText(login ? "github-work" : "OPENAI_API_KEY");
    domainGroup_->setCaption(qtText(texts.domain()));
    domainField_->setPlaceholderText(qtText(texts.optional()));
    usernameGroup_->setCaption(qtText(texts.username()));
    valueGroup_->setCaption(qtText(login ? texts.password() : texts.value()));
    valueField_->edit()->setPlaceholderText(login ? qtText(texts.password())
                                                  : QString("sk-proj-…"));
    valueField_->setTexts(texts);
    totpGroup_->setCaption(qtText(texts.totpSecret()));
    totpField()->setPlaceholderText(qtText(texts.optional()));
    if (storedTotpField_) {
        storedTotpField_->setTexts(texts);
    }
    noteGroup_->setCaption(qtText(texts.note()));
    noteField_->setPlaceholderText(qtText(texts.optional()));
}

// Brings the form in line with `kind_`: domain, username and TOTP show for a login only, while
// name, value and note stay for both. Hidden fields are not cleared.
void InlineSecretEditorView::refreshKind() {
    const bool login = kind_ == CredentialKind::login;
    domainGroup_->setVisible(login);
    usernameGroup_->setVisible(login);
    totpGroup_->setVisible(login);
    kindSegment_->setSelectedIndex(indexOf(kinds, kind_));
    applyTexts();
}

void InlineSecretEditorView::setKind(CredentialKind kind) {
    // Only the fields shown change; what the other kind's fields hold stays
    // for a switch back, and Save decides what is stored.
    kind_ = kind;
    // The standing message may belong to the other kind: "Username is required" means nothing once
    // a key-value secret is chosen.
    setErrorText({});
    refreshKind();
}

void InlineSecretEditorView::setAiPolicy(AiAccessPolicy policy) {
    aiPolicy_ = policy;
    policyChips_->setSelectedIndex(indexOf(policies, policy));
}

// The name under which a copy goes to the clipboard. The value field follows the kind shown now,
// so the same field is labelled as a password for a login and as a value otherwise.
QString InlineSecretEditorView::labelOf(EditorSecretField* field) const {
    const L10n texts = store().l10n();
    if (field == storedTotpField_) {
        return qtText(texts.totpSecret());
    }
    return qtText(kind_ == CredentialKind::login ? texts.password() : texts.value());
}

void InlineSecretEditorView::toggleReveal(EditorSecretField* field) {
    // Hiding needs no consent, so it happens at once.
    if (field->isRevealed()) {
        field->setRevealed(false);
        return;
    }
    if (!editing_) {
        field->setRevealed(true); // nothing stored to protect yet
        return;
    }
    // `revealAfterConsent()` checks that the editor still exists; this pointer does the same for
    // the field, which the callback touches.
    QPointer<EditorSecretField> target(field);
    revealAfterConsent([target] {
        if (target) {
            target->setRevealed(true);
        }
    });
}

// A field already revealed is copied straight away, since its text is on screen; a masked one goes
// through consent first.
void InlineSecretEditorView::copyFrom(EditorSecretField* field) {
    copySecret(field->edit(), field->isRevealed(), labelOf(field).toStdString());
}

// The checks run from name to TOTP secret, and the first failure sets its message and returns
// before the store is touched. Username and TOTP secret are checked for a login only, so text left
// in those hidden fields cannot block saving a key-value secret.
void InlineSecretEditorView::save() {
    // Taken as a local reference so that the last calls do not read a member of this editor, which
    // closing the modal may destroy.
    AppStore& store = this->store();
    const L10n texts = store.l10n();
    const bool login = kind_ == CredentialKind::login;
    // A name of nothing but spaces counts as empty, and the trimmed form is the one stored.
    const auto name = trimmedNonEmpty(nameField_->text().toStdString());
    if (!name) {
        setErrorText(texts.pick("请输入名称", "Name is required"));
        return;
    }
    if (login && !trimmedNonEmpty(usernameField_->text().toStdString())) {
        setErrorText(texts.pick("请输入用户名", "Username is required"));
        return;
    }
    // Taken exactly as typed, because spaces can be part of a secret: " abc " keeps both of them,
    // and a value made of spaces passes the check below.
    const std::string value = valueField_->edit()->text().toStdString();
    if (value.empty()) {
        setErrorText(login ? texts.pick("请输入密码", "Password is required")
                           : texts.pick("请输入值", "Value is required"));
        return;
    }
    // Stays empty for a key-value secret and for a login whose TOTP field is blank, as that field
    // is optional.
    std::string totpSecret;
    if (login) {
        if (const auto typed = trimmedNonEmpty(totpField()->text().toStdString())) {
            try {
                totpSecret = TotpEngine::validatedSecret(*typed);
            } catch (const TotpError&) {
                setErrorText(texts.pick("TOTP 密钥格式无效", "Invalid TOTP Base32 secret"));
                return;
            }
        }
    }
    // Read once, so a new credential gets the same instant for both of its dates.
    const Date now = store.now();
    // An edit keeps its id, tags, favourite mark and creation date, none of which this form shows.
    // A login switched to key-value is stored with empty domain, username and TOTP secret, even
    // though the hidden fields still hold them. The note is stored untrimmed.
    SecretItem item(editing_ ? editing_->id : newItemId(), kind_, *name,
                    login ? text::trimmed(domainField_->text().toStdString()) : std::string(),
                    login ? text::trimmed(usernameField_->text().toStdString()) : std::string(),
                    value, totpSecret, aiPolicy_, noteField_->text().toStdString(),
                    editing_ ? editing_->tags : std::vector<std::string>{},
                    editing_ ? editing_->favorite : false, editing_ ? editing_->createdAt : now,
                    now);
    // Said once the credential is on disk; a failed save says so instead.
    auto saved = store.toastWhenSaved(editing_ ? texts.pick("已更新 " + *name, "Updated " + *name)
                                               : texts.pick("已保存 " + *name, "Saved " + *name));
    // `item` and `saved` are moved in here and must not be used afterwards, not even after a
    // refusal; the next Save builds both again from the fields.
    if (!store.upsertSecret(std::move(item), std::move(saved))) {
        // Nothing was taken: the form stays as typed, with the reason.
        setErrorText(store.changeRefusal().value_or(""));
        return;
    }
    // Shows the list that holds the credential before the editor over it closes.
    store.setSelectedTab(MainTab::secrets);
    store.setActiveModal(ActiveModal::none());
}

} // namespace tovrin
