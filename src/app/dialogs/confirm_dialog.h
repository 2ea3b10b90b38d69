#pragma once

// Asks a Confirmation in a window-modal message box over `parent`.

#include "app/dialogs/confirmation.h"

class QWidget;

namespace tilvar {

bool askInMessageBox(QWidget* parent, const Confirmation& confirmation);

}  // namespace tilvar
