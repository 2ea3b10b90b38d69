/*
 * Shows a Confirmation in a QMessageBox and reports whether its confirm button was clicked.
 */
#include "app/dialogs/confirm_dialog.h"

#include <QMessageBox>
#include <QPushButton>

namespace tilvar {

bool askInMessageBox(QWidget* parent, const Confirmation& confirmation) {
    QMessageBox box(parent);
    // A destructive question gets the warning icon and a button with DestructiveRole.
    box.setIcon(confirmation.destructive ? QMessageBox::Warning : QMessageBox::Question);
    box.setWindowTitle(QString::fromStdString(confirmation.title));
    box.setText(QString::fromStdString(confirmation.title));
    box.setInformativeText(QString::fromStdString(confirmation.message));
    QPushButton* confirm = box.addButton(
        QString::fromStdString(confirmation.confirmButton),
        confirmation.destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // A destructive answer is never the one Return gives.
    box.setDefaultButton(confirmation.destructive ? cancel : confirm);
    box.setEscapeButton(cancel);
    box.exec();
    // The clicked button equals `confirm` only when that button was pressed. Cancel, Escape or
    // closing the window gives false.
    return box.clickedButton() == confirm;
}

}  // namespace tilvar
