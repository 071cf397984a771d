#pragma once

#include <QWidget>

namespace tovrin {

// A thin divider inside a card, as wide as the space offered.
class SettingsHairline : public QWidget {
    Q_OBJECT

public:
    explicit SettingsHairline(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tovrin
