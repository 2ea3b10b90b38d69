#pragma once

// What both screenshot tools share: the dark palette they draw with, and
// silence about what the offscreen platform cannot do.

#include <QColor>
#include <QPalette>
#include <QString>
#include <QtGlobal>

namespace tilvar::screenshots {

inline QPalette darkPalette() {
    QPalette palette;
    const QColor window(0x2b, 0x2d, 0x31), base(0x1e, 0x1f, 0x22), text(0xe8, 0xe9, 0xeb);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3c, 0x41));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor(0x4c, 0x8d, 0xf6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9d, 0xa3));
    palette.setColor(QPalette::Mid, QColor(0x55, 0x57, 0x5c));
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    return palette;
}

// The offscreen platform cannot raise windows or grab keys, and says so at
// every showing.
inline void quietOffscreenNotes(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    qt_message_output(QtWarningMsg, QMessageLogContext(), text);
}

}  // namespace tilvar::screenshots
