/*
 * Builds the General pane as four form sections and keeps its controls and the shared Settings in
 * step both ways. Each control's change signal calls one Settings setter. Settings' change signals
 * run showSettings, which writes every control back with its signals blocked, so a refresh does
 * not loop back into the setters. The window access row is filled by recheckWindowAccess at
 * construction, again on each show, and then on each accessPoll_ tick until the pane is hidden.
 * The footnote under the first section comes from generalFooter and is rebuilt at the end of every
 * showSettings.
 */
#include "app/settings_window/general_pane.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

#include "app/settings/settings.h"
#include "app/settings_window/general_texts.h"

namespace tilvar {
namespace {

// Adds a check box to the section as a row it fills, and returns it so the caller can keep the
// pointer and connect its signal.
QCheckBox* toggle(const QString& text, FormSection* section) {
    auto* box = new QCheckBox(text);
    section->addWidget(box);
    return box;
}

// The blocker silences toggled while the state is set, so refreshing from Settings calls no
// setter; signals come back on when it goes out of scope.
void setChecked(QCheckBox* box, bool checked) {
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

}  // namespace

GeneralPane::GeneralPane(const SettingsWindowServices& services, QWidget* parent)
    : FormPage(QStringLiteral("General"), parent), services_(services) {
    Settings& settings = services_.settings;

    // Kept as a member because showFooter later writes this section's footnote.
    firstSection_ = addSection();
    launchAtLogin_ = toggle(QStringLiteral("Launch tilvar at login"), firstSection_);
    showInTray_ = toggle(QStringLiteral("Show tilvar in the tray"), firstSection_);

    FormSection* arranging = addSection(QStringLiteral("Arranging"));
    // Item order is the mapping: index 0 stands for displayUnderMouse and index 1 for
    // displayWithFocusedWindow, in both the handler below and showSettings.
    arrangeTarget_ = new QComboBox;
    arrangeTarget_->addItem(QStringLiteral("Display under the pointer"));
    arrangeTarget_->addItem(QStringLiteral("Display with the active window"));
    arranging->addRow(QStringLiteral("Arrange"), arrangeTarget_);
    cycleOnRepeat_ =
        toggle(QStringLiteral("Press the shortcut again to try the next layout"), arranging);

    FormSection* feedback = addSection(QStringLiteral("Feedback"));
    arrangeConfirmation_ = toggle(QStringLiteral("Show a confirmation after arranging"), feedback);
    actionConfirmation_ =
        toggle(QStringLiteral("Show a confirmation after window actions"), feedback);

    FormSection* permissions = addSection(QStringLiteral("Permissions"));
    // The label and the button share one row widget; recheckWindowAccess shows exactly one of the
    // two.
    auto* access = new QWidget;
    auto* accessLayout = new QHBoxLayout(access);
    // Zero margins let the pair sit in the row like a single control.
    accessLayout->setContentsMargins(0, 0, 0, 0);
    accessAllowed_ = new QLabel(access);
    // Green on light and dark palettes alike.
    accessAllowed_->setStyleSheet(QStringLiteral("color: #2ea44f"));
    setUpAccess_ = new QPushButton(QStringLiteral("Set Up\u2026"), access);
    // Screen readers get the full purpose, where the visible text only says Set Up….
    setUpAccess_->setAccessibleName(QStringLiteral("Set Up Window Access"));
    accessLayout->addWidget(accessAllowed_);
    accessLayout->addWidget(setUpAccess_);
    permissions->addRow(QStringLiteral("Window access"), access);
    permissions->setFooter(
        QStringLiteral("tilvar only reads window positions and moves windows. It never records "
                       "your screen."));

    connect(launchAtLogin_, &QCheckBox::toggled, this,
            [&settings](bool on) { settings.setLaunchAtLogin(on); });
    connect(showInTray_, &QCheckBox::toggled, this,
            [&settings](bool on) { settings.setShowMenuBarIcon(on); });
    // Any index other than 1, including -1 when the box has no current item, maps to
    // displayUnderMouse.
    connect(arrangeTarget_, &QComboBox::currentIndexChanged, this, [&settings](int index) {
        settings.setArrangeTarget(index == 1 ? ArrangeTarget::displayWithFocusedWindow
                                             : ArrangeTarget::displayUnderMouse);
    });
    connect(cycleOnRepeat_, &QCheckBox::toggled, this,
            [&settings](bool on) { settings.setCycleOnRepeat(on); });
    connect(arrangeConfirmation_, &QCheckBox::toggled, this,
            [&settings](bool on) { settings.setShowArrangeHUD(on); });
    connect(actionConfirmation_, &QCheckBox::toggled, this,
            [&settings](bool on) { settings.setShowActionHUD(on); });
    // Does nothing when no onboarding callback was supplied.
    connect(setUpAccess_, &QPushButton::clicked, this, [this] {
        if (services_.openOnboarding) services_.openOnboarding();
    });

    // Changes made elsewhere (the menu, a command) show at once.
    connect(&settings, &Settings::changed, this, &GeneralPane::showSettings);
    // Launch at login has its own change signal; either signal refreshes every control, not only
    // the one that changed.
    connect(&settings, &Settings::launchAtLoginChanged, this, &GeneralPane::showSettings);

    // The interval is only configured here; showEvent starts the timer and hideEvent stops it, so
    // polling runs only while the pane is visible.
    accessPoll_.setInterval(kAccessPollMilliseconds);
    connect(&accessPoll_, &QTimer::timeout, this, &GeneralPane::recheckWindowAccess);
    // Fills the controls before the first show; the blockers in showSettings keep this from
    // writing the values back.
    showSettings();
    recheckWindowAccess();
}

void GeneralPane::showSettings() {
    const Settings& settings = services_.settings;
    // The autostart entry is read again: the toggle shows what is on disk,
    // also after a failed change.
    setChecked(launchAtLogin_, settings.launchAtLogin());
    setChecked(showInTray_, settings.showMenuBarIcon());
    {
        // The scoped blocker keeps currentIndexChanged from sending the same value back to
        // Settings; the braces end the block before the check boxes are set.
        const QSignalBlocker quiet(arrangeTarget_);
        arrangeTarget_->setCurrentIndex(
            settings.arrangeTarget() == ArrangeTarget::displayWithFocusedWindow ? 1 : 0);
    }
    setChecked(cycleOnRepeat_, settings.cycleOnRepeat());
    setChecked(arrangeConfirmation_, settings.showArrangeHUD());
    setChecked(actionConfirmation_, settings.showActionHUD());
    // The footer depends on launchAtLoginError and showMenuBarIcon, and either can change with any
    // refresh.
    showFooter();
}

void GeneralPane::showFooter() {
    const Settings& settings = services_.settings;
    // When there is an error and the icon is also off, only the error text is used; with neither,
    // the optional is empty.
    auto footer = generalFooter(settings.launchAtLoginError(), settings.showMenuBarIcon());
    // An empty QString hides the footnote.
    firstSection_->setFooter(footer ? QString::fromStdString(*footer) : QString());
}

void GeneralPane::recheckWindowAccess() {
    // Without a windowAccess callback, a default-constructed WindowAccessState is judged instead.
    const WindowAccessState state =
        services_.windowAccess ? services_.windowAccess() : WindowAccessState{};
    const auto allowed = windowAccessLabel(state);
    // When access is allowed, the label shows a check mark and the text and the button is hidden;
    // otherwise the label is emptied and hidden and Set Up… shows.
    accessAllowed_->setText(allowed ? QStringLiteral("\u2714 ") + QString::fromStdString(*allowed)
                                    : QString());
    // The accessible name leaves out the check mark, so screen readers read only the words.
    accessAllowed_->setAccessibleName(allowed ? QString::fromStdString(*allowed) : QString());
    accessAllowed_->setVisible(allowed.has_value());
    setUpAccess_->setVisible(!allowed.has_value());
}

void GeneralPane::showEvent(QShowEvent* event) {
    FormPage::showEvent(event);
    // Checks at once on show instead of waiting up to kAccessPollMilliseconds (2000 ms) for the
    // first tick.
    recheckWindowAccess();
    accessPoll_.start();
}

void GeneralPane::hideEvent(QHideEvent* event) {
    FormPage::hideEvent(event);
    // Stops polling while the pane cannot be seen; the next showEvent checks again and restarts
    // the timer.
    accessPoll_.stop();
}

}  // namespace tilvar
