#pragma once

#include <QWidget>

namespace tovrin {

// A half-pixel rule across the form in the primary colour at 0.12 (dark) or
// 0.07 (light).
class EditorHairline : public QWidget {
    Q_OBJECT
public:
    explicit EditorHairline(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tovrin
