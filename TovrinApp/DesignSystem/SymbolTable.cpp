#include "DesignSystem/SymbolTable.hpp"

#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <algorithm>
#include <array>

namespace tovrin {

namespace {

// Every symbol the panel, the editors and the settings window name, with the
// Material Icons ligature that draws it. Sorted by symbol name.
constexpr std::array sortedEntries{
    SymbolTable::Entry{"arrow.clockwise", "refresh"},
    SymbolTable::Entry{"arrow.left.arrow.right.circle", "swap_horizontal_circle"},
    SymbolTable::Entry{"arrow.triangle.2.circlepath", "sync"},
    SymbolTable::Entry{"arrow.up", "arrow_upward"},
    SymbolTable::Entry{"arrow.up.forward.square", "open_in_new"},
    SymbolTable::Entry{"arrow.up.right.square", "open_in_new"},
    SymbolTable::Entry{"bell.badge", "notifications_active"},
    SymbolTable::Entry{"bolt.horizontal", "bolt"},
    SymbolTable::Entry{"checkmark", "check"},
    SymbolTable::Entry{"checkmark.circle.fill", "check_circle"},
    SymbolTable::Entry{"checkmark.shield", "verified_user"},
    SymbolTable::Entry{"chevron.left", "chevron_left"},
    SymbolTable::Entry{"chevron.up.chevron.down", "unfold_more"},
    SymbolTable::Entry{"clipboard", "content_paste"},
    SymbolTable::Entry{"cpu", "memory"},
    SymbolTable::Entry{"doc.on.clipboard", "assignment"},
    SymbolTable::Entry{"doc.on.doc", "content_copy"},
    SymbolTable::Entry{"doc.text.magnifyingglass", "find_in_page"},
    SymbolTable::Entry{"envelope.badge.shield.half.filled", "mark_email_read"},
    SymbolTable::Entry{"exclamationmark.circle.fill", "error"},
    SymbolTable::Entry{"exclamationmark.triangle", "warning_amber"},
    SymbolTable::Entry{"eye", "visibility"},
    SymbolTable::Entry{"eye.slash", "visibility_off"},
    SymbolTable::Entry{"folder", "folder"},
    SymbolTable::Entry{"gearshape", "settings"},
    SymbolTable::Entry{"info.circle.fill", "info"},
    SymbolTable::Entry{"key.fill", "vpn_key"},
    SymbolTable::Entry{"key.horizontal", "key"},
    SymbolTable::Entry{"line.3.horizontal.decrease.circle", "filter_list"},
    SymbolTable::Entry{"list.bullet.rectangle", "list_alt"},
    SymbolTable::Entry{"lock.doc", "enhanced_encryption"},
    SymbolTable::Entry{"lock.fill", "lock"},
    SymbolTable::Entry{"lock.open.fill", "lock_open"},
    SymbolTable::Entry{"lock.shield", "security"},
    SymbolTable::Entry{"person", "person_outline"},
    SymbolTable::Entry{"person.badge.key", "manage_accounts"},
    SymbolTable::Entry{"person.badge.key.fill", "manage_accounts"},
    SymbolTable::Entry{"plus", "add"},
    SymbolTable::Entry{"plus.circle", "add_circle_outline"},
    SymbolTable::Entry{"qrcode.viewfinder", "qr_code_scanner"},
    SymbolTable::Entry{"scissors", "content_cut"},
    SymbolTable::Entry{"slider.horizontal.3", "tune"},
    SymbolTable::Entry{"sparkles", "auto_awesome"},
    SymbolTable::Entry{"square.and.arrow.down", "file_download"},
    SymbolTable::Entry{"square.and.arrow.up", "ios_share"},
    SymbolTable::Entry{"star.fill", "star"},
    SymbolTable::Entry{"terminal", "terminal"},
    SymbolTable::Entry{"touchid", "fingerprint"},
    SymbolTable::Entry{"trash", "delete_outline"},
    SymbolTable::Entry{"tray", "inbox"},
    SymbolTable::Entry{"waveform.path.ecg", "monitor_heart"},
    SymbolTable::Entry{"xmark", "close"},
    SymbolTable::Entry{"xmark.circle.fill", "cancel"},
};

static_assert(std::is_sorted(sortedEntries.begin(), sortedEntries.end(),
                             [](const auto& a, const auto& b) {
                                 return std::string_view(a.symbolName) <
                                        std::string_view(b.symbolName);
                             }));

// The icon font's glyphs fill about five sixths of its em; this em makes a
// glyph about as tall as the text of the same size beside it.
constexpr qreal emPerPoint = 1.3;

// The font's package installs it three times: as TrueType, WOFF and WOFF2,
// and fontconfig may hand Qt a compressed one, which FreeType unpacks onto
// the heap (some 350 KiB, kept for as long as the program runs). The
// TrueType file is mapped from the disk instead, shared with every other
// program that uses it; registered once more, it is the file Qt draws from.
constexpr const char* trueTypeFile =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

void preferTrueTypeFile() {
    static const bool registered = [] {
        const QString file = QString::fromLatin1(trueTypeFile);
        return QFileInfo::exists(file) && QFontDatabase::addApplicationFont(file) >= 0;
    }();
    Q_UNUSED(registered);
}

} // namespace

namespace SymbolTable {

std::span<const Entry> entries() {
    return sortedEntries;
}

QString ligature(QStringView symbolName) {
    const QByteArray name = symbolName.toUtf8();
    const auto found = std::lower_bound(
        sortedEntries.begin(), sortedEntries.end(), std::string_view(name.constData(), name.size()),
        [](const Entry& entry, std::string_view key) { return entry.symbolName < key; });
    if (found == sortedEntries.end() || std::string_view(found->symbolName) != name.constData()) {
        return {};
    }
    return QString::fromLatin1(found->ligature);
}

QFont font(qreal pointSize) {
    preferTrueTypeFile();
    QFont font(QString::fromLatin1(fontFamily));
    font.setPixelSize(qMax(1, qRound(pointSize * emPerPoint)));
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

qreal glyphExtent(qreal pointSize) {
    return qRound(pointSize * emPerPoint);
}

bool paint(QPainter& painter, const QRectF& frame, QStringView symbolName, qreal pointSize,
           const QColor& color, QPointF offset) {
    const QString text = ligature(symbolName);
    if (text.isEmpty()) {
        return false;
    }
    painter.save();
    painter.setFont(font(pointSize));
    painter.setPen(color);
    painter.drawText(frame.translated(offset), Qt::AlignCenter, text);
    painter.restore();
    return true;
}

} // namespace SymbolTable

} // namespace tovrin
