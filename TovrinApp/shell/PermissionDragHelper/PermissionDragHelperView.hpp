#pragma once

#include <QWidget>
#include <functional>

class QLabel;

namespace tovrin {

class HoverCircleCloseButton;
class HoverPillActionButton;

// The helper's card: a title, the clipboard button and the close button on
// the top line, and one line below that says why the screen cannot be
// captured. 356 x 96 inside a transparent margin of 20 on every side.
class PermissionDragHelperView : public QWidget {
    Q_OBJECT

public:
    struct Texts {
        QString instruction;
        QString clipboardTitle;
        QString reason;
    };

    static constexpr QSize cardSize{356, 96};
    static constexpr int margin = 20;
    static constexpr QSize panelSize{396, 136};

    PermissionDragHelperView(const Texts& texts, std::function<void()> onClose,
                             std::function<void()> onClipboard, QWidget* parent = nullptr);

    HoverCircleCloseButton* closeButton() const { return closeButton_; }
    HoverPillActionButton* clipboardButton() const { return clipboardButton_; }
    QLabel* instructionLabel() const { return instructionLabel_; }
    QLabel* reasonLabel() const { return reasonLabel_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    HoverCircleCloseButton* closeButton_;
    HoverPillActionButton* clipboardButton_;
    QLabel* instructionLabel_;
    QLabel* reasonLabel_;
};

} // namespace tovrin
