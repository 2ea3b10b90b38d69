#pragma once

// Updates: on this platform tilvar comes through the system's package
// manager and has no updater of its own, so the pane only says so.

#include "app/settings_window/form_page.h"

namespace tilvar {

class UpdatesPane : public FormPage {
    Q_OBJECT

  public:
    static constexpr const char* kUnavailableText =
        "tilvar is updated through your system's package manager.";

    explicit UpdatesPane(QWidget* parent = nullptr);
};

}  // namespace tilvar
