#pragma once

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace tovrin {

class SettingsLabel;

// The rounded card that holds each group of controls on a settings page: a
// header row (optional icon tile, title, a trailing widget) above the body.
// Pages add their controls to `body()` and an optional trailing widget with
// `setTrailing`.
class SettingsCardView : public QWidget {
    Q_OBJECT

public:
    // `symbolName` empty: no icon tile.
    // Room around the card's face for its shadow; pages indent their other
    // elements by it so that they line up with the face.
    static constexpr int shadowMargin = 6;

    SettingsCardView(const QString& symbolName, const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    QString symbolName() const { return symbolName_; }
    // Takes ownership; replaces an earlier trailing widget.
    void setTrailing(QWidget* trailing);
    QWidget* trailing() const { return trailing_; }
    QVBoxLayout* body() const { return body_; }
    // The body's spacing is 12 unless a page asks for another.
    void setBodySpacing(int spacing);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class IconTile;

    QString symbolName_;
    SettingsLabel* title_;
    QHBoxLayout* header_;
    QWidget* trailing_ = nullptr;
    QVBoxLayout* body_;
};

} // namespace tovrin
