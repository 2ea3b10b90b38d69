/*
 * Builds the Layouts pane and keeps it in step with Settings. Slider, spin box and button actions
 * call Settings, and every Settings::changed runs showSettings. showSettings writes all controls
 * back, enables Forget only when layouts are remembered, and passes the three values to the
 * diagram, which glides to the new slots. Forgetting first asks for confirmation through the
 * services callback.
 */
#include "app/settings_window/layouts_pane.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

#include "app/settings/settings.h"

namespace tilvar {

// Built afresh on each call and handed to services_.confirm by askToForget.
Confirmation forgetLayoutsConfirmation() {
    return {"Forget remembered layouts?",
            "tilvar goes back to its smart defaults for every display and window count.",
            "Forget Layouts", true};
}

LayoutsPane::LayoutsPane(const SettingsWindowServices& services, QWidget* parent)
    : FormPage(QStringLiteral("Layouts"), parent), services_(services) {
    Settings& settings = services_.settings;

    // A headerless section made plain, so the diagram sits without the box background.
    FormSection* picture = addSection();
    picture->setPlain(true);
    diagram_ = new LayoutPreviewDiagram;
    picture->addWidget(diagram_);

    FormSection* spacing = addSection(QStringLiteral("Spacing"));
    gap_ = new SliderRow(QStringLiteral("Gap between windows"), kGapRange, QStringLiteral("pt"));
    spacing->addRow(QStringLiteral("Gap between windows"), gap_);
    margin_ = new SliderRow(QStringLiteral("Margin around the screen"), kMarginRange,
                            QStringLiteral("pt"));
    spacing->addRow(QStringLiteral("Margin around the screen"), margin_);

    FormSection* master = addSection(QStringLiteral("Master + Stack"));
    // The ratio has no unit suffix; percentText formats its shown value.
    ratio_ = new SliderRow(QStringLiteral("Primary window width"), kMasterRatioRange, QString(),
                           percentText);
    master->addRow(QStringLiteral("Primary window width"), ratio_);

    FormSection* windows = addSection(QStringLiteral("Windows"));
    windows_ = new QSpinBox;
    // The range keeps the values this control sends to setMaxWindows between kMinWindowsPerDisplay
    // and kMaxWindowsPerDisplay.
    windows_->setRange(kMinWindowsPerDisplay, kMaxWindowsPerDisplay);
    windows->addRow(QStringLiteral("Windows per display"), windows_);
    forget_ = new QPushButton(QStringLiteral("Forget\u2026"));
    forget_->setAccessibleName(QStringLiteral("Forget remembered layouts"));
    windows->addRow(QStringLiteral("Remembered layouts"), forget_);
    windows->setFooter(QStringLiteral(
        "Windows beyond the limit stay where they are. tilvar remembers the layout you pick for "
        "each display and window count."));

    FormSection* defaults = addSection();
    defaults->setPlain(true);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    restore_ = new QPushButton(QStringLiteral("Restore Defaults"), row);
    // The leading stretch pushes Restore Defaults to the trailing edge.
    rowLayout->addStretch(1);
    rowLayout->addWidget(restore_);
    defaults->addWidget(row);

    // The sliders connect through edited and are set in showSettings with setValue without a
    // blocker; the spin box connects through valueChanged, which showSettings blocks.
    connect(gap_, &SliderRow::edited, this, [&settings](double v) { settings.setGap(v); });
    connect(margin_, &SliderRow::edited, this,
            [&settings](double v) { settings.setOuterMargin(v); });
    connect(ratio_, &SliderRow::edited, this,
            [&settings](double v) { settings.setMasterRatio(v); });
    connect(windows_, &QSpinBox::valueChanged, this,
            [&settings](int count) { settings.setMaxWindows(count); });
    connect(forget_, &QPushButton::clicked, this, &LayoutsPane::askToForget);
    // The controls and the diagram update when Settings next signals changed.
    connect(restore_, &QPushButton::clicked, this, [&settings] { settings.resetLayoutDefaults(); });
    connect(&settings, &Settings::changed, this, &LayoutsPane::showSettings);
    showSettings();
}

void LayoutsPane::showSettings() {
    const Settings& settings = services_.settings;
    gap_->setValue(settings.gap());
    margin_->setValue(settings.outerMargin());
    ratio_->setValue(settings.masterRatio());
    {
        // Blocked so that writing the stored count does not call setMaxWindows again.
        const QSignalBlocker quiet(windows_);
        windows_->setValue(settings.maxWindows());
    }
    // With nothing remembered, Forget is disabled.
    forget_->setEnabled(!settings.preferredLayouts().empty());
    // The diagram plans its slots from the same three values the sliders show.
    diagram_->setValues(settings.gap(), settings.outerMargin(), settings.masterRatio());
}

void LayoutsPane::askToForget() {
    // With no confirm callback, or when the confirmation is declined, the remembered layouts stay
    // untouched.
    if (!services_.confirm || !services_.confirm(this, forgetLayoutsConfirmation())) return;
    // The optional callback runs before the setting itself is emptied.
    if (services_.forgetPreferredLayouts) services_.forgetPreferredLayouts();
    // Once Settings reports the change, showSettings disables Forget because the list is now
    // empty.
    services_.settings.setPreferredLayouts({});
}

}  // namespace tilvar
