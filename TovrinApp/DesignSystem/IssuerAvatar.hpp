#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

namespace tovrin {

// The rounded tile at the leading edge of a panel row: the title's first
// character (or a symbol) in a tint picked from the title, so one issuer
// always gets the same colour, on every machine.
class IssuerAvatar : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal rowSize = 30;

    explicit IssuerAvatar(QWidget* parent = nullptr);
    IssuerAvatar(const QString& title, qreal size, QWidget* parent = nullptr);

    QString title() const { return title_; }
    void setTitle(const QString& title);
    // A symbol name shown instead of the initial; empty for none.
    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbolName);
    std::optional<QColor> tintOverride() const { return tintOverride_; }
    void setTintOverride(std::optional<QColor> tint);
    qreal avatarSize() const { return size_; }
    void setAvatarSize(qreal size);

    QColor tint() const { return tintFor(title_, tintOverride_); }

    static const std::array<QColor, 6>& palette();
    // h = h * 31 + scalar over the title's Unicode scalars, wrapping in
    // 64-bit two's complement.
    static qint64 titleHash(QStringView title);
    // The magnitude of the hash (as unsigned 64-bit) modulo 6.
    static int paletteIndex(qint64 hash);
    static QColor tintFor(QStringView title, std::optional<QColor> tintOverride);
    // The first character (grapheme) of the trimmed title in upper case; "?"
    // when nothing is left.
    static QString initial(QStringView title);
    // 8.5 at the rows' size of 30, else 0.2833 of the size.
    static qreal cornerRadius(qreal size);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    QString symbol_;
    std::optional<QColor> tintOverride_;
    qreal size_ = rowSize;
};

} // namespace tovrin
