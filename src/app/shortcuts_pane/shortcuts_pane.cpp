/*
 * Builds and drives the Shortcuts pane: a scrolling column with the preset picker, a hint, one
 * group box per section, and the clear and reset buttons. User actions go to the model, which
 * writes the settings and the store. The pane redraws from their signals (shortcutChanged,
 * conflictChanged, shortcutPresetChanged) and from grabStatesChanged when grabs exist. Each
 * recorder reports its chord through recorded and its state through recordingChanged, which
 * suspends the global grabs for a recording and resumes them when it ends.
 */
#include "app/shortcuts_pane/shortcuts_pane.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/dialogs/confirm_dialog.h"
#include "app/pictograms/action_icons.h"
#include "app/pictograms/symbol.h"
#include "app/settings/settings.h"
#include "app/shortcuts/global_shortcuts.h"
#include "app/shortcuts/shortcut_store.h"
#include "app/shortcuts_pane/grab_note.h"
#include "app/shortcuts_pane/shortcut_recorder.h"
#include "app/shortcuts_pane/shortcut_row.h"
#include "app/shortcuts_pane/shortcut_sections.h"

namespace tilvar {
namespace {

constexpr int kWarningIconSize = 16;
// Orange reads as a warning on light and dark backgrounds alike.
const QColor kWarningColor(0xe0, 0x7b, 0x00);

// Draws secondary text in the palette's placeholder colour at 90 percent of the font size.
QLabel* footnote(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    label->setFont(small);
    return label;
}

// Paints at physical pixels and then tags the ratio, so at a ratio of 2.0 the symbol fills a 32 by
// 32 pixmap that still lays out as 16 by 16.
QPixmap warningPixmap(qreal devicePixelRatio) {
    const int side = qRound(kWarningIconSize * devicePixelRatio);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintSymbol(painter, QSize(side, side), Symbol::warningTriangle, kWarningColor);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

}  // namespace

ShortcutsPane::ShortcutsPane(ShortcutStore& shortcuts, Settings& settings, GlobalShortcuts* grabs,
                             ActionIcons& icons, std::optional<std::string> otherWindowManager,
                             QWidget* parent)
    : QWidget(parent),
      shortcuts_(shortcuts),
      settings_(settings),
      grabs_(grabs),
      model_(settings, shortcuts),
      confirm_([this](const Confirmation& question) { return askInMessageBox(this, question); }) {
    setAccessibleName(QStringLiteral("Shortcuts"));
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(buildContent(icons, otherWindowManager));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);

    // The signals are connected first; the picker, every binding and every grab note are then
    // drawn once so the pane starts in step with the store.
    connect(&shortcuts_, &ShortcutStore::shortcutChanged, this, &ShortcutsPane::showBinding);
    connect(&shortcuts_, &ShortcutStore::conflictChanged, this,
            [this](const QString& name) { showGrabNote(name.toStdString()); });
    if (grabs_ != nullptr) {
        connect(grabs_, &GlobalShortcuts::grabStatesChanged, this, &ShortcutsPane::showGrabNotes);
    }
    connect(&settings_, &Settings::shortcutPresetChanged, this, &ShortcutsPane::showPreset);
    showPreset();
    // rows_ was filled by buildContent through addRow, so each listed name gets its stored binding
    // here.
    for (const auto& [name, row] : rows_)
        row->showShortcut(shortcuts_.shortcut(name));
    showGrabNotes();
}

ShortcutsPane::~ShortcutsPane() {
    // A pane closed while recording must not leave tilvar without its keys.
    if (suspendedGrabs_ && grabs_ != nullptr) grabs_->resume();
}

ShortcutRow* ShortcutsPane::row(const std::string& name) const {
    auto it = rows_.find(name);
    return it == rows_.end() ? nullptr : it->second;
}

QWidget* ShortcutsPane::buildContent(ActionIcons& icons,
                                     const std::optional<std::string>& otherWindowManager) {
    auto* content = new QWidget(scroll_);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(buildPresetSection(otherWindowManager));
    layout->addWidget(footnote(
        QStringLiteral(
            "Click a shortcut to record a new one. Press Delete while recording to remove it."),
        content));
    // Each section becomes a titled box whose form pairs a row's label with its field; arrange
    // rows have no action and get a null icon.
    for (const ShortcutSection& section : shortcutSections()) {
        auto* box = new QGroupBox(QString::fromStdString(section.title), content);
        auto* form = new QFormLayout(box);
        form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        for (const ShortcutRowEntry& entry : section.rows) {
            QIcon icon = entry.action ? icons.icon(*entry.action) : QIcon();
            auto* row = new ShortcutRow(entry.name, QString::fromStdString(entry.title), icon, box);
            form->addRow(row->label(), row->field());
            // rows_ is keyed by store name; a repeated name would leave only the later row
            // reachable through row().
            addRow(row);
        }
        layout->addWidget(box);
    }
    layout->addWidget(buildButtons());
    layout->addStretch(1);
    return content;
}

QWidget* ShortcutsPane::buildPresetSection(const std::optional<std::string>& otherWindowManager) {
    auto* box = new QGroupBox(this);
    auto* form = new QFormLayout(box);
    picker_ = new QComboBox(box);
    picker_->setAccessibleName(QStringLiteral("Window shortcuts"));
    // Each item carries the preset's enum value as its data, so the selection maps back through
    // findData, not through its position.
    for (ShortcutPreset preset : allShortcutPresets) {
        // The size is passed explicitly, so the title need not end in a null character.
        picker_->addItem(QString::fromUtf8(title(preset).data(), title(preset).size()),
                         static_cast<int>(preset));
    }
    // activated fires only on a user's choice, not on setCurrentIndex, so showPreset never
    // re-enters presetChosen.
    connect(picker_, &QComboBox::activated, this, &ShortcutsPane::presetChosen);
    form->addRow(QStringLiteral("Window shortcuts"), picker_);
    // Without a named tool the warning line is not built and warning_ stays null.
    if (otherWindowManager) {
        auto* line = new QWidget(box);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* icon = new QLabel(line);
        icon->setPixmap(warningPixmap(devicePixelRatioF()));
        layout->addWidget(icon, 0, Qt::AlignTop);
        warning_ = new QLabel(QString::fromStdString(*otherWindowManager) +
                                  QStringLiteral(" is running. Shortcuts that both apps use only "
                                                 "work in one of them."),
                              line);
        warning_->setWordWrap(true);
        layout->addWidget(warning_, 1);
        form->addRow(line);
    }
    return box;
}

QWidget* ShortcutsPane::buildButtons() {
    auto* line = new QWidget(this);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    clear_ = new QPushButton(QStringLiteral("Clear Window Shortcuts…"), line);
    reset_ = new QPushButton(QStringLiteral("Reset Arrange Shortcuts"), line);
    clear_->setAccessibleName(clear_->text());
    reset_->setAccessibleName(reset_->text());
    layout->addWidget(clear_);
    layout->addStretch(1);
    layout->addWidget(reset_);
    connect(clear_, &QPushButton::clicked, this, [this] { model_.clearWindowShortcuts(confirm_); });
    connect(reset_, &QPushButton::clicked, this, [this] { model_.resetArrangeShortcuts(); });
    return line;
}

void ShortcutsPane::addRow(ShortcutRow* row) {
    rows_[row->name()] = row;
    ShortcutRecorder* recorder = row->recorder();
    // The row pointer is captured so one slot serves every recorder and knows which row recorded.
    connect(recorder, &ShortcutRecorder::recorded, this,
            [this, row](std::optional<QKeyCombination> shortcut) { recorded(row, shortcut); });
    // All recorders share one slot: the first start suspends the grabs, and the end of recording
    // resumes them.
    connect(recorder, &ShortcutRecorder::recordingChanged, this, &ShortcutsPane::recordingChanged);
}

void ShortcutsPane::presetChosen(int index) {
    const auto preset = static_cast<ShortcutPreset>(picker_->itemData(index).toInt());
    model_.choosePreset(preset, confirm_);
    // Cancelled, the picker goes back; confirmed, it shows what is stored.
    showPreset();
}

void ShortcutsPane::showPreset() {
    // findData gives -1 for a preset without an item, which leaves the picker with no selection.
    picker_->setCurrentIndex(picker_->findData(static_cast<int>(settings_.shortcutPreset())));
}

void ShortcutsPane::showBinding(const QString& name) {
    // Names without a row are ignored. In recorded(), a successful store write reaches here first
    // and clears the old refusal; recorded then sets the assignment's message.
    if (ShortcutRow* shown = row(name.toStdString())) {
        shown->showShortcut(shortcuts_.shortcut(name.toStdString()));
        shown->showRefusal({});
    }
}

void ShortcutsPane::showGrabNote(const std::string& name) {
    ShortcutRow* shown = row(name);
    if (shown == nullptr) return;
    GrabReading reading{shortcuts_.shortcut(name), shortcuts_.conflict(name), std::nullopt, {}};
    if (grabs_ != nullptr) reading.state = grabs_->grabState(name);
    // Only a duplicate grab needs the other holder: boundNames is walked in its order and the
    // first other name bound to the same combination is named; if none matches, sharedWith keeps
    // its initial value.
    if (reading.state == GrabState::duplicate) {
        // The grabs give a shared combination to the first name in name order.
        for (const std::string& other : shortcuts_.boundNames()) {
            if (other == name || shortcuts_.shortcut(other) != reading.shortcut) continue;
            reading.sharedWith = other;
            break;
        }
    }
    shown->showGrabNote(QString::fromStdString(grabNote(reading)));
}

void ShortcutsPane::showGrabNotes() {
    // Every row is recomputed, since a change in the grabs may touch any of them.
    for (const auto& entry : rows_)
        showGrabNote(entry.first);
}

void ShortcutsPane::recorded(ShortcutRow* row, std::optional<QKeyCombination> shortcut) {
    // The model checks and stores; the row only shows the message, which is empty when the
    // assignment carries none.
    ShortcutAssignment assignment = model_.record(row->name(), shortcut);
    row->showRefusal(QString::fromStdString(assignment.message));
}

void ShortcutsPane::recordingChanged(bool recording) {
    if (grabs_ == nullptr) return;
    // Suspends only grabs that are not already suspended and records that this pane did so; if
    // something else suspended them first, ending the recording leaves them suspended.
    if (recording && !grabs_->isSuspended()) {
        grabs_->suspend();
        suspendedGrabs_ = true;
    } else if (!recording && suspendedGrabs_) {
        // The flag is cleared before resuming, so the destructor never resumes a second time.
        suspendedGrabs_ = false;
        grabs_->resume();
    }
}

}  // namespace tilvar
