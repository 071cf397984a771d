#pragma once

#include "settings/SettingsPressButtonStyle.hpp"

namespace tovrin {

// A 28 × 28 icon-only button for row actions; the destructive flavour turns
// red under the pointer. `helpText` is its tooltip.
class SettingsIconActionButton : public SettingsPressButtonStyle {
    Q_OBJECT

public:
    SettingsIconActionButton(const QString& symbol, const QString& helpText, bool isDestructive,
                             QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    void setHelpText(const QString& helpText);
    bool isDestructive() const { return isDestructive_; }

protected:
    void paintFace(QPainter& painter, const QRectF& face) override;
    QSizeF faceSize() const override { return {28, 28}; }

private:
    QString symbol_;
    bool isDestructive_;
};

} // namespace tovrin
