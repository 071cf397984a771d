#pragma once

#include "settings/SettingsPressButtonStyle.hpp"

namespace tovrin {

// The small icon button inside a field (the secure field's reveal and copy).
// Its highlight switches on and off at once; disabled it shows no fill.
class SettingsInlineFieldIconButton : public SettingsPressButtonStyle {
    Q_OBJECT

public:
    SettingsInlineFieldIconButton(const QString& symbol, const QString& helpText,
                                  QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    void setHelpText(const QString& helpText);

protected:
    void paintFace(QPainter& painter, const QRectF& face) override;
    QSizeF faceSize() const override { return {22, 22}; }

private:
    QString symbol_;
};

} // namespace tovrin
