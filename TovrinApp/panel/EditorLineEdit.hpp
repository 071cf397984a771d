#pragma once

#include <QLineEdit>

namespace tovrin {

// A frameless single-line field for the editors' input surfaces: transparent,
// in the scheme's primary text colour, with no validator or input mask, so
// whatever the keyboard or the input method commits (Chinese included) is
// taken as it comes.
class EditorLineEdit : public QLineEdit {
    Q_OBJECT
public:
    EditorLineEdit(const QString& objectName, const QFont& font, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applySchemeColors();

    bool applying_ = false;
};

} // namespace tovrin
