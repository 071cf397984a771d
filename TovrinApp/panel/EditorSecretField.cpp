/*
 * Puts a line edit, a reveal button and a copy button in one row and derives their state from
 * three flags and the text. Each setter stores its value and calls refresh, which works everything
 * out anew, so the setters can be called in any order. A click on reveal changes nothing here: it
 * goes out as a signal, and the owner answers with setRevealed.
 */
#include "panel/EditorSecretField.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "panel/EditorIconButton.hpp"
#include "panel/EditorLineEdit.hpp"
#include "panel/PanelText.hpp"

#include <QHBoxLayout>

namespace tovrin {

EditorSecretField::EditorSecretField(const QString& name, QWidget* parent)
    : QWidget(parent), edit_(new EditorLineEdit(name + "Field", DesignFont::monospaced(12), this)),
      revealButton_(new EditorIconButton(name + "Reveal", 11.5, this)),
      copyButton_(new EditorIconButton(name + "Copy", 10.5, this)) {
    copyButton_->setSymbol("doc.on.doc");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(edit_, 1);
    layout->addWidget(revealButton_);
    layout->addWidget(copyButton_);
    connect(revealButton_, &QAbstractButton::clicked, this, &EditorSecretField::revealClicked);
    connect(copyButton_, &QAbstractButton::clicked, this, &EditorSecretField::copyClicked);
    // Typing the first character or deleting the last one changes whether the copy button is
    // shown.
    connect(edit_, &QLineEdit::textChanged, this, &EditorSecretField::refresh);
    // Applies the default flags at once: masked, reveal button shown, copy button hidden.
    refresh();
}

void EditorSecretField::setRevealed(bool revealed) {
    revealed_ = revealed;
    refresh();
}

void EditorSecretField::setRevealOffered(bool offered) {
    revealOffered_ = offered;
    refresh();
}

void EditorSecretField::setCopyOffered(bool offered) {
    copyOffered_ = offered;
    refresh();
}

void EditorSecretField::setTexts(const L10n& texts) {
    hideText_ = qtText(texts.pick("隐藏", "Hide"));
    revealText_ = qtText(texts.pick("查看", "Reveal"));
    copyButton_->setHelpText(qtText(texts.copy()));
    refresh();
}

void EditorSecretField::refresh() {
    // Masking goes together with the reveal button: when that is not offered, the text shows
    // plainly whatever revealed_ says.
    const bool masked = revealOffered_ && !revealed_;
    edit_->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    revealButton_->setVisible(revealOffered_);
    revealButton_->setSymbol(revealed_ ? "eye.slash" : "eye");
    revealButton_->setHelpText(revealed_ ? hideText_ : revealText_);
    copyButton_->setVisible(copyOffered_ && !edit_->text().isEmpty());
}

} // namespace tovrin
