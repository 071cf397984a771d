#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace tovrin {

// Which panel control the pointer is over, for the header title to name.
// Writes only on a real change, so pointer movement within a control publishes
// nothing; a late hover-out of one control never clears a control entered
// after it.
class PanelHoverHeaderState : public QObject {
    Q_OBJECT

public:
    explicit PanelHoverHeaderState(QObject* parent = nullptr);

    const std::optional<QString>& hoveredControlId() const { return hoveredControlId_; }

    void setHover(const QString& id, bool hovering);
    void clearHover();

signals:
    void hoveredControlIdChanged(const std::optional<QString>& hoveredControlId);

private:
    void assign(std::optional<QString> id);

    std::optional<QString> hoveredControlId_;
};

} // namespace tovrin
