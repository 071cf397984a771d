#pragma once

#include <QLabel>

namespace tovrin {

// A text of the settings window in one of the scheme's label colours; it
// re-tints when the palette turns dark or light.
class SettingsLabel : public QLabel {
    Q_OBJECT

public:
    enum class Tone { primary, secondary, tertiary, warning };

    SettingsLabel(const QString& text, const QFont& font, Tone tone, QWidget* parent = nullptr);

    // Sets the text unless it is already shown (no relayout on a publish).
    void setTextIfChanged(const QString& text);
    void setTone(Tone tone);
    // `opacity` applies on top of the tone's colour.
    void setToneOpacity(qreal opacity);
    // A one-line text too long for the label is cut with an ellipsis at
    // the tail or in the middle; `text()` stays whole.
    void setElideMode(Qt::TextElideMode mode);
    // The text as drawn at the label's width.
    QString shownText() const;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyTone();

    Tone tone_;
    qreal opacity_ = 1;
    Qt::TextElideMode elideMode_ = Qt::ElideNone;
    bool applying_ = false;
};

} // namespace tovrin
