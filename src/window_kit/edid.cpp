/*
 * Parses a 128-byte EDID base block into an EdidIdentity and formats that identity as a string.
 * parseEdid checks the header and checksum, decodes the packed vendor letters, and reads product
 * and serial little-endian. It then scans the four descriptor slots for the serial and name texts.
 */
#include "window_kit/edid.h"

#include <array>
#include <cstdio>

namespace tilvar {
namespace {

constexpr std::size_t baseBlockSize = 128;
constexpr std::array<std::uint8_t, 8> header{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr std::array<std::size_t, 4> descriptorOffsets{54, 72, 90, 108};
constexpr std::uint8_t serialTag = 0xFF;
constexpr std::uint8_t nameTag = 0xFC;

// parseEdid passes exactly the 128-byte block. All of its bytes, the checksum byte included, must
// sum to a multiple of 256.
bool hasValidFrame(std::span<const std::uint8_t> block) {
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (block[i] != header[i]) return false;
    }
    unsigned sum = 0;
    for (std::uint8_t byte : block)
        sum += byte;
    return sum % 256 == 0;
}

std::optional<std::string> vendorLetters(std::uint8_t high, std::uint8_t low) {
    // Three 5-bit codes are packed into the low 15 bits, with code 1 standing for A. For example,
    // 0x10AC gives codes 4, 5 and 12, which is "DEL".
    unsigned packed = (unsigned(high) << 8) | low;
    std::string letters;
    for (int shift : {10, 5, 0}) {
        unsigned code = (packed >> shift) & 0x1F;
        if (code < 1 || code > 26) return std::nullopt;
        letters.push_back(static_cast<char>('A' + code - 1));
    }
    return letters;
}

// A display descriptor's 13 text bytes end at a line feed and are padded
// with spaces; anything but printable ASCII makes the text unusable.
std::optional<std::string> descriptorText(std::span<const std::uint8_t> descriptor) {
    std::string text;
    // With no line feed, the loop stops at index 18, so the text has at most 13 characters.
    for (std::size_t i = 5; i < 18; ++i) {
        std::uint8_t byte = descriptor[i];
        if (byte == 0x0A) break;
        if (byte < 0x20 || byte > 0x7E) return std::nullopt;
        text.push_back(static_cast<char>(byte));
    }
    // Only trailing spaces are stripped as padding; leading ones are kept. Text made only of
    // spaces counts as absent.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

std::string EdidIdentity::identity() const {
    char product4[5];
    // The product is written as four zero-padded uppercase hex digits, so 0x00C4 gives "00C4"; the
    // five-byte buffer leaves room for the terminator.
    std::snprintf(product4, sizeof product4, "%04X", unsigned(product));
    std::string result = vendor + "-" + product4;
    if (serialText) {
        result += "-" + *serialText;
    } else if (serialNumber != 0) {
        result += "-" + std::to_string(serialNumber);
    }
    return result;
}

std::optional<EdidIdentity> parseEdid(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < baseBlockSize) return std::nullopt;
    std::span<const std::uint8_t> block = bytes.first(baseBlockSize);
    if (!hasValidFrame(block)) return std::nullopt;
    auto vendor = vendorLetters(block[8], block[9]);
    if (!vendor) return std::nullopt;

    EdidIdentity identity;
    identity.vendor = *vendor;
    // Both fields are little-endian: bytes 0xC4 then 0xA0 give product 0xA0C4.
    identity.product = static_cast<std::uint16_t>(block[10] | (block[11] << 8));
    identity.serialNumber = std::uint32_t(block[12]) | (std::uint32_t(block[13]) << 8) |
                            (std::uint32_t(block[14]) << 16) | (std::uint32_t(block[15]) << 24);
    for (std::size_t offset : descriptorOffsets) {
        std::span<const std::uint8_t> descriptor = block.subspan(offset, 18);
        // Display descriptors start with three zero bytes; timing ones do not.
        if (descriptor[0] != 0 || descriptor[1] != 0 || descriptor[2] != 0) continue;
        // A field is only filled while it is still absent. A descriptor whose text is unusable
        // leaves it absent, so a later descriptor with the same tag can still fill it; after that,
        // later ones are ignored.
        if (descriptor[3] == serialTag && !identity.serialText) {
            identity.serialText = descriptorText(descriptor);
        } else if (descriptor[3] == nameTag && !identity.displayName) {
            identity.displayName = descriptorText(descriptor);
        }
    }
    return identity;
}

}  // namespace tilvar
