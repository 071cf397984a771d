#include "platform/DesktopUrlOpener.hpp"

#include "core/base/Url.hpp"

#include <QDesktopServices>
#include <QUrl>

namespace tovrin {

bool DesktopUrlOpener::openWebLink(const std::string& url) {
    if (!Url::isWebLink(url)) {
        return false;
    }
    // Tolerant mode percent-encodes what links in mail carry unescaped, the
    // same reading the check above makes.
    const QUrl parsed(QString::fromStdString(url), QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != u"http" && scheme != u"https") || parsed.host().isEmpty()) {
        return false;
    }
    return QDesktopServices::openUrl(parsed);
}

} // namespace tovrin
