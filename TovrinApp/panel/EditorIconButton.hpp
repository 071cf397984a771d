#pragma once

#include <QAbstractButton>

namespace tovrin {

// The plain 22 x 22 symbol buttons inside a secret field: reveal and copy.
class EditorIconButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int frameSize = 22;

    EditorIconButton(const QString& objectName, qreal symbolSize, QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    // The tooltip, which is also the accessible name.
    void setHelpText(const QString& text);
    QSize sizeHint() const override { return {frameSize, frameSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    qreal symbolSize_;
};

} // namespace tovrin
