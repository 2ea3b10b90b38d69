#pragma once

// Layouts: the master + stack diagram, gap, margin and ratio sliders, the
// windows per display, forgetting the remembered layouts, and the layout
// defaults.

#include <QPushButton>
#include <QSpinBox>

#include "app/settings_window/form_page.h"
#include "app/settings_window/layout_preview_diagram.h"
#include "app/settings_window/settings_window_services.h"
#include "app/settings_window/slider_row.h"

namespace tilvar {

// The confirmation before the remembered layouts go.
Confirmation forgetLayoutsConfirmation();

class LayoutsPane : public FormPage {
    Q_OBJECT

  public:
    explicit LayoutsPane(const SettingsWindowServices& services, QWidget* parent = nullptr);

    LayoutPreviewDiagram* diagram() const { return diagram_; }
    SliderRow* gap() const { return gap_; }
    SliderRow* margin() const { return margin_; }
    SliderRow* ratio() const { return ratio_; }
    QSpinBox* windowsPerDisplay() const { return windows_; }
    QPushButton* forget() const { return forget_; }
    QPushButton* restoreDefaults() const { return restore_; }

  private:
    void showSettings();
    void askToForget();

    const SettingsWindowServices& services_;
    LayoutPreviewDiagram* diagram_;
    SliderRow* gap_;
    SliderRow* margin_;
    SliderRow* ratio_;
    QSpinBox* windows_;
    QPushButton* forget_;
    QPushButton* restore_;
};

}  // namespace tilvar
