/*
 * Builds one pane row as two sibling widgets under the given parent: a title label with an
 * optional icon, and a field holding the recorder above a note label. The QObject row itself only
 * keeps pointers to them. The note shows at most one message: each setter stores its text, then
 * updateNote picks the stored refusal over the stored grab note.
 */
#include "app/shortcuts_pane/shortcut_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "app/shortcuts_pane/shortcut_recorder.h"

namespace tilvar {
namespace {

constexpr int kIconSize = 18;

QWidget* titleLabel(const QString& title, const QIcon& icon, QWidget* parent) {
    auto* label = new QWidget(parent);
    auto* layout = new QHBoxLayout(label);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (!icon.isNull()) {
        // Decoration only: the title says it all to a screen reader.
        auto* picture = new QLabel(label);
        picture->setPixmap(icon.pixmap(kIconSize, kIconSize));
        picture->setFixedSize(kIconSize, kIconSize);
        picture->setAccessibleName(QString());
        layout->addWidget(picture);
    }
    auto* text = new QLabel(title, label);
    layout->addWidget(text, 1);
    return label;
}

}  // namespace

ShortcutRow::ShortcutRow(std::string name, const QString& title, const QIcon& icon, QWidget* parent)
    : QObject(parent), name_(std::move(name)), label_(titleLabel(title, icon, parent)) {
    field_ = new QWidget(parent);
    auto* layout = new QVBoxLayout(field_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    recorder_ = new ShortcutRecorder(field_);
    recorder_->setAccessibleName(title + QStringLiteral(" shortcut"));
    // Each recorder gets a distinct object name equal to its store name, e.g. "window-leftHalf".
    recorder_->setObjectName(QString::fromStdString(name_));
    layout->addWidget(recorder_);
    note_ = new QLabel(field_);
    note_->setWordWrap(true);
    note_->setVisible(false);
    QFont small = note_->font();
    // Shrinks the note's font to 90 percent of its size, e.g. 10 points becomes 9.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    note_->setFont(small);
    layout->addWidget(note_);
}

void ShortcutRow::showShortcut(std::optional<QKeyCombination> shortcut) {
    recorder_->showShortcut(shortcut);
}

void ShortcutRow::showGrabNote(const QString& note) {
    grabNote_ = note;
    updateNote();
}

void ShortcutRow::showRefusal(const QString& message) {
    refusal_ = message;
    updateNote();
}

void ShortcutRow::updateNote() {
    // A refusal answers what the user just did, so it comes first.
    const QString text = refusal_.isEmpty() ? grabNote_ : refusal_;
    note_->setText(text);
    note_->setAccessibleName(text);
    // With both texts empty the note is hidden rather than left blank, so it takes no room in the
    // form.
    note_->setVisible(!text.isEmpty());
}

}  // namespace tilvar
