#include "app/app_icons/app_icon.h"

#include <QFileInfo>
#include <QPixmap>

namespace tilvar {
namespace {

// A named icon: an absolute file, or a name for the icon theme.
QIcon namedIcon(const QString& name) {
    if (name.isEmpty()) return {};
    if (name.startsWith(QLatin1Char('/'))) {
        if (!QFileInfo(name).isFile()) return {};
        QIcon file(name);
        // A file Qt cannot read (an SVG without the SVG plugin) draws nothing.
        return file.pixmap(16, 16).isNull() ? QIcon() : file;
    }
    return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : QIcon();
}

}  // namespace

QIcon appIcon(const std::optional<AppNames::App>& entry, const std::string& appID,
              const QImage& windowIcon) {
    if (entry) {
        QIcon icon = namedIcon(QString::fromStdString(entry->icon));
        if (!icon.isNull()) return icon;
    }
    const QString id = QString::fromStdString(appID);
    for (const QString& name : {id, id.toLower()}) {
        QIcon icon = namedIcon(name.startsWith(QLatin1Char('/')) ? QString() : name);
        if (!icon.isNull()) return icon;
    }
    if (!windowIcon.isNull()) return QIcon(QPixmap::fromImage(windowIcon));
    return {};
}

}  // namespace tilvar
