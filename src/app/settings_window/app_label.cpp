#include "app/settings_window/app_label.h"

#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

namespace tilvar {
namespace {

QIcon dashedSquare() {
    QIcon icon;
    for (qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(QSize(20, 20) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(128, 128, 128), 1.5, Qt::DashLine));
        p.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 4, 4);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon genericIcon() {
    static const QIcon icon =
        QIcon::fromTheme(QStringLiteral("application-x-executable"), dashedSquare());
    return icon;
}

}  // namespace

QString appDisplayName(const std::string& id, const std::optional<AppNames::App>& app) {
    if (app && !app->name.empty()) return QString::fromStdString(app->name);
    return QString::fromStdString(id);
}

QIcon appIcon(const std::optional<AppNames::App>& app) {
    if (!app || app->icon.empty()) return genericIcon();
    const QString name = QString::fromStdString(app->icon);
    if (name.startsWith(QLatin1Char('/'))) {
        QIcon file(name);
        if (QFileInfo(name).isFile() && !file.isNull()) return file;
        return genericIcon();
    }
    QIcon themed = QIcon::fromTheme(name);
    return themed.isNull() ? genericIcon() : themed;
}

}  // namespace tilvar
