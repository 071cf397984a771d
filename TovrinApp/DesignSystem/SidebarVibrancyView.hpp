#pragma once

#include <QWidget>

namespace tovrin {

// The settings window's sidebar background. Nothing here blurs what lies
// behind a window, so it is a flat tint a step away from the window colour,
// as desktop sidebars are drawn.
class SidebarVibrancyView : public QWidget {
    Q_OBJECT

public:
    explicit SidebarVibrancyView(QWidget* parent = nullptr);

    static QColor fillColor(const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tovrin
