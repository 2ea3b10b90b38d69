#pragma once

// General: launch at login, the tray icon, what arranging targets, cycling,
// the confirmations, and whether tilvar may manage windows here (checked
// again every 2 s while the pane shows).

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/settings_window/form_page.h"
#include "app/settings_window/settings_window_services.h"

namespace tilvar {

class GeneralPane : public FormPage {
    Q_OBJECT

  public:
    static constexpr int kAccessPollMilliseconds = 2000;

    explicit GeneralPane(const SettingsWindowServices& services, QWidget* parent = nullptr);

    // Reads the window access again and shows it.
    void recheckWindowAccess();

    QCheckBox* launchAtLogin() const { return launchAtLogin_; }
    QCheckBox* showInTray() const { return showInTray_; }
    QComboBox* arrangeTarget() const { return arrangeTarget_; }
    QCheckBox* cycleOnRepeat() const { return cycleOnRepeat_; }
    QCheckBox* arrangeConfirmation() const { return arrangeConfirmation_; }
    QCheckBox* actionConfirmation() const { return actionConfirmation_; }
    QLabel* accessAllowed() const { return accessAllowed_; }
    QPushButton* setUpAccess() const { return setUpAccess_; }
    QLabel* footer() const { return firstSection_->footer(); }
    const QTimer& accessPoll() const { return accessPoll_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void showSettings();
    void showFooter();

    const SettingsWindowServices& services_;
    FormSection* firstSection_;
    QCheckBox* launchAtLogin_;
    QCheckBox* showInTray_;
    QComboBox* arrangeTarget_;
    QCheckBox* cycleOnRepeat_;
    QCheckBox* arrangeConfirmation_;
    QCheckBox* actionConfirmation_;
    QLabel* accessAllowed_;
    QPushButton* setUpAccess_;
    QTimer accessPoll_;
};

}  // namespace tilvar
