#pragma once

#include "core/text/L10n.hpp"

#include <QWidget>
#include <functional>

class QPlainTextEdit;
class QAbstractButton;

namespace tovrin {

// A revealed plaintext under a row: the value in monospaced text (at most two
// lines, selectable), a copy button and a hide button.
class RevealedPlaintextStripView : public QWidget {
    Q_OBJECT
public:
    explicit RevealedPlaintextStripView(QWidget* parent = nullptr);

    void bind(const std::string& value, const L10n& texts, std::function<void()> onCopy,
              std::function<void()> onHide);
    QString value() const;
    QAbstractButton* copyButton() const { return copyButton_; }
    QAbstractButton* hideButton() const { return hideButton_; }

    // The strip's height for `value` at `width`.
    static int heightFor(const std::string& value, int width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPlainTextEdit* text_;
    QAbstractButton* copyButton_;
    QAbstractButton* hideButton_;
    std::function<void()> onCopy_;
    std::function<void()> onHide_;
};

} // namespace tovrin
