/*
 * Tests askInMessageBox, which shows a Confirmation in a modal QMessageBox and returns whether it
 * was confirmed. Because the box blocks, answerNextBox first queues a callback on the event loop.
 * That callback finds the active modal box, records what it shows, and presses a button or key.
 * The rows try the replace and clear questions with their confirm button, Cancel, Escape and
 * Return.
 */
#include "app/dialogs/confirm_dialog.h"
#include "app/shortcuts_pane/shortcut_questions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace tilvar {
namespace {

// Answers the message box that opens next, as a user would.
void answerNextBox(const std::function<void(QMessageBox&)>& answer) {
    // A zero-delay timer fires once the box's own event loop runs, so the box exists when the
    // callback looks for it.
    QTimer::singleShot(0, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        answer(*box);
    });
}

// Finds a button by its visible text, or returns null when none matches.
QPushButton* buttonTitled(QMessageBox& box, const QString& title) {
    for (QAbstractButton* button : box.buttons())
        if (button->text() == title) return qobject_cast<QPushButton*>(button);
    return nullptr;
}

// The question reads as given; only its own button confirms, and a
// destructive one is never what Return presses.
TEST(ConfirmDialog, AsksAndOnlyItsButtonConfirms) {
    struct Row {
        const char* name;
        Confirmation question;
        const char* press;  // a button title, or "Escape"/"Return"
        bool confirmed;
    };
    // Return confirms the replace question but not the clear one, whose question is marked
    // destructive.
    const Row rows[] = {
        {"replace, confirmed", replaceConfirmation(ShortcutPreset::spectacle),
         "Use Alt+Super + arrows", true},
        {"replace, cancelled", replaceConfirmation(ShortcutPreset::spectacle), "Cancel", false},
        {"replace, Escape", replaceConfirmation(ShortcutPreset::spectacle), "Escape", false},
        {"replace, Return", replaceConfirmation(ShortcutPreset::spectacle), "Return", true},
        {"clear, confirmed", clearConfirmation(), "Clear Shortcuts", true},
        {"clear, Return", clearConfirmation(), "Return", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString title, text, informative;
        answerNextBox([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            informative = box.informativeText();
            const QString press = QString::fromUtf8(row.press);
            if (press == "Escape" || press == "Return") {
                QTest::keyClick(&box, press == "Escape" ? Qt::Key_Escape : Qt::Key_Return);
            } else {
                QPushButton* button = buttonTitled(box, press);
                ASSERT_NE(button, nullptr);
                button->click();
            }
        });
        EXPECT_EQ(askInMessageBox(nullptr, row.question), row.confirmed);
        // The box shows the title both as window title and as main text, with the message as
        // informative text.
        EXPECT_EQ(title.toStdString(), row.question.title);
        EXPECT_EQ(text.toStdString(), row.question.title);
        EXPECT_EQ(informative.toStdString(), row.question.message);
    }
}

}  // namespace
}  // namespace tilvar
