#pragma once

#include <QWidget>
#include <functional>

namespace tovrin {

struct DesignPalette;

// The card's small capsule button. Clicks when the press is released inside
// it, as desktop buttons do.
class HoverPillActionButton : public QWidget {
    Q_OBJECT

public:
    explicit HoverPillActionButton(QString title, QWidget* parent = nullptr);

    std::function<void()> onClick;

    const QString& title() const { return title_; }
    bool isHovered() const { return isHovered_; }
    bool isPressed() const { return isPressed_; }
    // Width for the title: its text width rounded up plus 14.
    int preferredWidth() const;

    // The fill of both of the card's buttons by state.
    static QColor fillColour(const DesignPalette& palette, bool isHovered, bool isPressed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    bool isHovered_ = false;
    bool isPressed_ = false;

private:
    QString title_;
};

} // namespace tovrin
