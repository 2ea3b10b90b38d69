/*
 * Builds the Apps page from two sections, each holding one AppList bound to its own setting: the
 * reorderable always-primary list and the ignored list. The lists are created without a parent and
 * adopted by FormSection::addWidget.
 */
#include "app/settings_window/apps_pane.h"

namespace tilvar {

AppsPane::AppsPane(const SettingsWindowServices& services, QWidget* parent)
    : FormPage(QStringLiteral("Apps"), parent) {
    FormSection* primary = addSection(QStringLiteral("Always primary"));
    primary_ = new AppList(services, AppList::Kind::primary,
                           QStringLiteral("No apps yet. The active window is primary."));
    primary->addWidget(primary_);
    primary->setFooter(QStringLiteral(
        "With Master + Stack, the first of these apps that has a window on the display gets the "
        "large slot. Drag, or right-click, to change the order."));

    FormSection* ignored = addSection(QStringLiteral("Ignored"));
    ignored_ = new AppList(services, AppList::Kind::ignored, QStringLiteral("No ignored apps."));
    ignored->addWidget(ignored_);
    ignored->setFooter(
        QStringLiteral("tilvar never moves windows of these apps, neither when arranging nor with "
                       "window actions."));
}

}  // namespace tilvar
