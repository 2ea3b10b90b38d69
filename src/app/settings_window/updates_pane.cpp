/*
 * Builds the Updates page: one section holding a row with a 20-pixel information icon and a
 * wrapping line of kUnavailableText.
 */
#include "app/settings_window/updates_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

namespace tilvar {

UpdatesPane::UpdatesPane(QWidget* parent) : FormPage(QStringLiteral("Updates"), parent) {
    FormSection* section = addSection();
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(row);
    // Uses the theme's dialog-information icon when the theme has one, else the style's standard
    // information icon.
    icon->setPixmap(QIcon::fromTheme(QStringLiteral("dialog-information"),
                                     style()->standardIcon(QStyle::SP_MessageBoxInformation))
                        .pixmap(20, 20));
    layout->addWidget(icon);
    auto* text = new QLabel(QString::fromLatin1(kUnavailableText), row);
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    section->addWidget(row);
}

}  // namespace tilvar
