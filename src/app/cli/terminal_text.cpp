/*
 * Copies the text, turning each C0 control byte, DEL and each two-byte UTF-8 C1 control into one
 * "?"; every other byte passes unchanged.
 */
#include "app/cli/terminal_text.h"

namespace tilvar {

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // C1 controls arrive in UTF-8 as 0xC2 0x80..0x9F.
        const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (byte < 0x20 || byte == 0x7F || c1) {
            out += '?';
            // Skips the second byte, so 0xC2 0x9B gives a single "?"; a lone 0xC2 at the very end
            // is kept as it is.
            if (c1) ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace tilvar
