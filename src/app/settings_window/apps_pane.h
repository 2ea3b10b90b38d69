#pragma once

// Apps: the always-primary applications in priority order, and the
// applications tilvar never moves.

#include "app/settings_window/app_list.h"
#include "app/settings_window/form_page.h"

namespace tilvar {

class AppsPane : public FormPage {
    Q_OBJECT

  public:
    explicit AppsPane(const SettingsWindowServices& services, QWidget* parent = nullptr);

    AppList* primary() const { return primary_; }
    AppList* ignored() const { return ignored_; }

  private:
    AppList* primary_;
    AppList* ignored_;
};

}  // namespace tilvar
