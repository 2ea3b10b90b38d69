/*
 * Builds the About page of the settings window: a centred heading with the tray icon, name, motto
 * and version, then a Support section with one button that copies a diagnostics report. The report
 * is gathered from the current settings and from the optional callbacks in the services given to
 * the pane. After a click the button reads "Copied", and it goes back to its first label when the
 * program shows the pane again.
 */
#include "app/settings_window/about_pane.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/pictograms/action_icons.h"
#include "app/settings/settings.h"

namespace tilvar {
namespace {

// Label and accessible name are always changed together, so a screen reader announces the state
// that is shown.
const QString kCopy = QStringLiteral("Copy Diagnostics");
const QString kCopied = QStringLiteral("Copied");

QLabel* centred(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

// The returned widget has no parent until the constructor places it with addWidget.
QWidget* heading() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(10);
    auto* icon = new QLabel(box);
    icon->setPixmap(ActionIcons().trayIcon().pixmap(96, 96));
    icon->setAlignment(Qt::AlignHCenter);
    layout->addWidget(icon);
    QLabel* name = centred(QStringLiteral("tilvar"), box);
    QFont large = name->font();
    // The name is drawn at 2.2 times the default size, so a 10-point font becomes 22 points.
    large.setPointSizeF(large.pointSizeF() * 2.2);
    large.setWeight(QFont::DemiBold);
    name->setFont(large);
    layout->addWidget(name);
    QLabel* motto = centred(QStringLiteral("Every window, in its place."), box);
    motto->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(motto);
    QLabel* version =
        centred(QStringLiteral("Version ") + QString::fromStdString(versionString()), box);
    version->setForegroundRole(QPalette::PlaceholderText);
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(version);
    return box;
}

}  // namespace

AboutPane::AboutPane(const SettingsWindowServices& services, QWidget* parent)
    : FormPage(QStringLiteral("About"), parent), services_(services) {
    addWidget(heading());
    FormSection* support = addSection(QStringLiteral("Support"));
    copy_ = new QPushButton(kCopy);
    support->addRow(QStringLiteral("Diagnostics"), copy_);
    copy_->setAccessibleName(kCopy);
    connect(copy_, &QPushButton::clicked, this, &AboutPane::copy);
}

DiagnosticsFacts AboutPane::facts() const {
    const Settings& settings = services_.settings;
    const SystemName system = systemName();
    // Each callback in services_ is optional: without windowAccess a default-constructed state is
    // used, and without displays or conflictingWindowManager those facts keep their defaults.
    const WindowAccessState access =
        services_.windowAccess ? services_.windowAccess() : WindowAccessState{};
    DiagnosticsFacts facts;
    facts.version = versionString();
    facts.kernelRelease = system.release;
    facts.architecture = system.machine;
    facts.windowManager = access.windowManagerName;
    facts.windowAccess = access.isTrusted;
    if (services_.displays) facts.displays = services_.displays();
    facts.arrangeTarget = settings.arrangeTarget();
    facts.gap = settings.gap();
    facts.outerMargin = settings.outerMargin();
    facts.masterRatio = settings.masterRatio();
    facts.maxWindows = settings.maxWindows();
    facts.shortcutPreset = settings.shortcutPreset();
    if (services_.conflictingWindowManager)
        facts.otherWindowManager = services_.conflictingWindowManager();
    // Only the number of ids in each app list goes into the report, not the ids themselves.
    facts.ignoredApps = settings.ignoredApps().size();
    facts.primaryApps = settings.primaryApps().size();
    return facts;
}

void AboutPane::copy() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(diagnostics(facts())));
    // The label stays "Copied" until showEvent resets it.
    copy_->setText(kCopied);
    copy_->setAccessibleName(kCopied);
}

void AboutPane::showEvent(QShowEvent* event) {
    FormPage::showEvent(event);
    // A window coming back from the taskbar is not the pane shown anew.
    if (event->spontaneous()) return;
    copy_->setText(kCopy);
    copy_->setAccessibleName(kCopy);
}

}  // namespace tilvar
