#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "app/settings_window/settings_window_services.h"

namespace tilvar {

bool confirmWithDialog(QWidget* parent, const Confirmation& confirmation) {
    QMessageBox box(parent);
    box.setWindowTitle(QString::fromStdString(confirmation.title));
    box.setText(QString::fromStdString(confirmation.title));
    box.setInformativeText(QString::fromStdString(confirmation.message));
    box.setIcon(QMessageBox::Warning);
    QPushButton* confirm = box.addButton(QString::fromStdString(confirmation.confirmButton),
                                         QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Return must not destroy anything by accident.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == confirm;
}

QStringList chooseDesktopEntriesWithDialog(QWidget* parent) {
    const QString user = QDir::homePath() + "/.local/share/applications";
    QFileDialog dialog(parent, QStringLiteral("Choose Apps"),
                       QStringLiteral("/usr/share/applications"),
                       QStringLiteral("Applications (*.desktop)"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QList<QUrl> places{QUrl::fromLocalFile(QStringLiteral("/usr/share/applications"))};
    if (QDir(user).exists()) places.push_back(QUrl::fromLocalFile(user));
    dialog.setSidebarUrls(places);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

}  // namespace tilvar
