#pragma once

#include "settings/SettingsPressButtonStyle.hpp"

#include <QString>

namespace tovrin {

enum class SettingsButtonVariant { secondary, primary, warning, destructive };

// The labelled command button of the settings pages (test, save, add, import,
// export, refresh, copy, ...). Heights of 30 and more get the larger type and
// padding. Disabled (`setEnabled(false)`) it is drawn at 0.45 opacity,
// ignores clicks and shows no hover highlight.
class SettingsPillButton : public SettingsPressButtonStyle {
    Q_OBJECT

public:
    // `symbol` empty: no icon.
    SettingsPillButton(const QString& title, const QString& symbol, SettingsButtonVariant variant,
                       qreal height, QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    SettingsButtonVariant variant() const { return variant_; }
    void setVariant(SettingsButtonVariant variant);
    qreal pillHeight() const { return height_; }

    struct Colors {
        QColor foreground;
        QColor fill;
        QColor border;
    };
    // The colours of `variant` in a scheme, `highlight` 0 (resting) to 1.
    static Colors colors(SettingsButtonVariant variant, const struct DesignPalette& palette,
                         qreal highlight);

protected:
    void paintFace(QPainter& painter, const QRectF& face) override;
    QSizeF faceSize() const override;

private:
    bool isLarge() const { return height_ >= 30; }

    QString symbol_;
    SettingsButtonVariant variant_;
    qreal height_;
};

} // namespace tovrin
