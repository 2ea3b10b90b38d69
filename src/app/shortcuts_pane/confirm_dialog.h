#pragma once

// Asks a Confirmation in a window-modal message box over `parent`.

#include "app/shortcuts_pane/confirmation.h"

class QWidget;

namespace tilvar {

bool askInMessageBox(QWidget* parent, const Confirmation& confirmation);

}  // namespace tilvar
