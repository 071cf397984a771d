#pragma once

#include "core/text/L10n.hpp"

#include <QWidget>

namespace tovrin {

class EditorIconButton;
class EditorLineEdit;

// A secret's field with its reveal button and, where the secret is stored
// already, its copy button: masked until revealed, the copy button shown
// only while the field holds something.
class EditorSecretField : public QWidget {
    Q_OBJECT
public:
    // `name` prefixes the object names of the field and its buttons.
    EditorSecretField(const QString& name, QWidget* parent = nullptr);

    EditorLineEdit* edit() const { return edit_; }
    EditorIconButton* revealButton() const { return revealButton_; }
    EditorIconButton* copyButton() const { return copyButton_; }

    bool isRevealed() const { return revealed_; }
    void setRevealed(bool revealed);
    // Whether the reveal button is offered at all.
    void setRevealOffered(bool offered);
    void setCopyOffered(bool offered);
    void setTexts(const L10n& texts);

signals:
    void revealClicked();
    void copyClicked();

private:
    void refresh();

    EditorLineEdit* edit_;
    EditorIconButton* revealButton_;
    EditorIconButton* copyButton_;
    bool revealed_ = false;
    bool revealOffered_ = true;
    bool copyOffered_ = false;
    QString hideText_;
    QString revealText_;
};

} // namespace tovrin
