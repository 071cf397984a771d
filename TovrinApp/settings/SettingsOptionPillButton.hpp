#pragma once

#include "settings/SettingsPressButtonStyle.hpp"

namespace tovrin {

// One selectable pill of a row of choices (poll interval, provider, filter
// mode, language, clipboard delay, export format). With `fillsWidth` it
// stretches to the width offered and shares a row with its siblings.
class SettingsOptionPillButton : public SettingsPressButtonStyle {
    Q_OBJECT

public:
    SettingsOptionPillButton(const QString& title, bool isSelected, bool fillsWidth, qreal height,
                             QWidget* parent = nullptr);

    bool isSelected() const { return isSelected_; }
    void setSelected(bool selected);

protected:
    void paintFace(QPainter& painter, const QRectF& face) override;
    QSizeF faceSize() const override;

private:
    bool isSelected_;
    qreal height_;
};

} // namespace tovrin
