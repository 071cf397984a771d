// The floor under the application's idle RSS, for bench/app-figures.sh:
//   tovrin-floor-tray DIR
// the bare tray program (bench/BareTray.cpp) plus only what opening the
// vault and drawing the panel's text cannot do without: DIR's vault (as
// tovrin-bench-vault made it) decrypted once with its key file through the
// vault's own AES-256-GCM code, and one row of the panel's list shaped and
// drawn in its fonts (the application font, plain and bold, and the symbol
// font's ligatures). Nothing else of the application is linked.
#include "DesignSystem/SymbolTable.hpp"
#include "core/base/Base64.hpp"
#include "core/vault/VaultCrypto.hpp"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTextLayout>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Decrypts DIR/vault.enc with DIR/.master.key (its Base64 form).
bool openVault(const std::string& directory) {
    const auto key = tovrin::base64::decodeStrict(contents(directory + "/.master.key"));
    const std::string envelope = contents(directory + "/vault.enc");
    if (!key || envelope.empty()) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(envelope.data());
    try {
        return !tovrin::VaultCrypto::open({bytes, envelope.size()}, *key).empty();
    } catch (const std::exception&) {
        return false;
    }
}

// One row of the panel's list, an issuer with its code, an account and two
// symbols, shaped and drawn into an image of the row's size. The layouts
// stay, holding their fonts' engines, as the panel's widgets hold theirs for
// as long as the program runs.
class PanelRow {
public:
    PanelRow() {
        QFont bold = QApplication::font();
        bold.setPixelSize(13);
        bold.setWeight(QFont::DemiBold);
        add(QStringLiteral("Issuer 7  123 456"), bold);
        QFont plain = QApplication::font();
        plain.setPixelSize(11);
        add(QStringLiteral("user@example.com"), plain);
        // Taken after the text fonts, as the panel does: the symbol font's
        // file is registered once the font database is up.
        add(tovrin::SymbolTable::ligature(u"doc.on.doc") + QLatin1Char(' ') +
                tovrin::SymbolTable::ligature(u"eye"),
            tovrin::SymbolTable::font(13));
        QImage row(368, 56, QImage::Format_ARGB32_Premultiplied);
        row.fill(Qt::transparent);
        QPainter painter(&row);
        qreal y = 0;
        for (const auto& layout : layouts_) {
            layout->draw(&painter, QPointF(0, y));
            y += 18;
        }
    }

private:
    void add(const QString& text, const QFont& font) {
        auto layout = std::make_unique<QTextLayout>(text, font);
        layout->beginLayout();
        layout->createLine();
        layout->endLayout();
        layouts_.push_back(std::move(layout));
    }

    std::vector<std::unique_ptr<QTextLayout>> layouts_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tovrin-floor-tray DIR\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (!openVault(argv[1])) {
        std::fputs("tovrin-floor-tray: the vault did not open\n", stderr);
        return 1;
    }
    const PanelRow row;
    QPixmap pixmap(22, 22);
    pixmap.fill(QColor(40, 110, 200));
    QSystemTrayIcon tray{QIcon(pixmap)};
    tray.show();
    return QApplication::exec();
}
