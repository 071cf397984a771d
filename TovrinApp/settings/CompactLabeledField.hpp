#pragma once

#include <QWidget>

class QHBoxLayout;

namespace tovrin {

class SettingsLabel;

// A small caption above a control.
class CompactLabeledField : public QWidget {
    Q_OBJECT

public:
    // Takes ownership of `content`.
    CompactLabeledField(const QString& label, QWidget* content, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const;
    QWidget* content() const { return content_; }

    // A row for fields side by side, their controls lined up at the bottom.
    static QHBoxLayout* row();

private:
    SettingsLabel* label_;
    QWidget* content_;
};

} // namespace tovrin
