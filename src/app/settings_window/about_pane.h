#pragma once

// About: tilvar's icon, name, motto and version, and the diagnostics text
// for a support request, copied to the clipboard.

#include <QPushButton>

#include "app/settings_window/diagnostics.h"
#include "app/settings_window/form_page.h"
#include "app/settings_window/settings_window_services.h"

namespace tilvar {

class AboutPane : public FormPage {
    Q_OBJECT

  public:
    explicit AboutPane(const SettingsWindowServices& services, QWidget* parent = nullptr);

    // The facts as they are now.
    DiagnosticsFacts facts() const;
    QPushButton* copyButton() const { return copy_; }

  protected:
    // The button says "Copy Diagnostics" again each time the pane is shown.
    void showEvent(QShowEvent* event) override;

  private:
    void copy();

    const SettingsWindowServices& services_;
    QPushButton* copy_;
};

}  // namespace tilvar
