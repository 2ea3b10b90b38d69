#include <gtest/gtest.h>

#include "app/cli/terminal_text.h"

namespace tilvar {
namespace {

// Window titles and application names are other programs' text: printed as
// they are, they could move the cursor, retitle or clear the terminal.
TEST(TerminalText, ControlCharactersBecomeQuestionMarks) {
    const struct {
        const char* name;
        std::string text;
        std::string shown;
    } rows[] = {
        {"plain text", "xterm: ~/src", "xterm: ~/src"},
        {"UTF-8 letters and the middle dot", "Caf\u00E9 \u00B7 \u00FC\u2192",
         "Caf\u00E9 \u00B7 \u00FC\u2192"},
        {"escape sequence", "\x1b]0;owned\x07title", "?]0;owned?title"},
        {"line breaks and tabs", "a\nb\r\tc", "a?b??c"},
        {"delete", "a\x7f", "a?"},
        {"C1 control in UTF-8 (CSI)",
         "a\xC2\x9B"
         "2J",
         "a?2J"},
        {"last C1 control", "\xC2\x9F", "?"},
        {"first character after the C1 block", "\xC2\xA0", "\xC2\xA0"},
        {"a lone lead byte at the end", "a\xC2", "a\xC2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(printable(row.text), row.shown);
    }
}

}  // namespace
}  // namespace tilvar
