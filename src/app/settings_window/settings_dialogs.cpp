/*
 * Opens Qt's own file dialog so the user can pick one or more .desktop files, starting in the
 * system applications folder, and returns the chosen paths.
 */
#include <QDir>
#include <QFileDialog>
#include <QUrl>

#include "app/settings_window/settings_window_services.h"

namespace tilvar {

QStringList chooseDesktopEntriesWithDialog(QWidget* parent) {
    const QString user = QDir::homePath() + "/.local/share/applications";
    QFileDialog dialog(parent, QStringLiteral("Choose Apps"),
                       QStringLiteral("/usr/share/applications"),
                       QStringLiteral("Applications (*.desktop)"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    // The Qt dialog is used, and the sidebar places below are shown in it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QList<QUrl> places{QUrl::fromLocalFile(QStringLiteral("/usr/share/applications"))};
    // The per-user folder is offered only when it exists.
    if (QDir(user).exists()) places.push_back(QUrl::fromLocalFile(user));
    dialog.setSidebarUrls(places);
    // Cancelling gives an empty list.
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

}  // namespace tilvar
