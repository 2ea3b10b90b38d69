/*
 * Tests parseEdid on 128-byte base blocks built in memory: the vendor, product and serial fields,
 * the name and serial-text descriptors, the fallbacks of identity(), and the rejection of
 * malformed blocks. EdidBuilder writes fields into a fixed array and keeps raw byte edits aside.
 * build() applies those edits before fixing the checksum, so each bad case breaks a single rule.
 */
#include "window_kit/edid.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tilvar {
namespace {

// A base block as monitors send it, with the checksum fixed up last.
class EdidBuilder {
  public:
    EdidBuilder() {
        const std::array<std::uint8_t, 8> header{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
        std::copy(header.begin(), header.end(), bytes_.begin());
        vendor("DEL");
        // The first descriptor slot holds the preferred timing (non-zero pixel clock).
        bytes_[54] = 0x02;
        bytes_[55] = 0x3A;
    }
    // Packs the letters as 5-bit numbers with A as 1. DEL is 4, 5, 12, which gives ((4 << 5 | 5)
    // << 5) | 12 = 0x10AC, stored high byte first as 0x10, 0xAC.
    EdidBuilder& vendor(const std::string& letters) {
        unsigned packed = 0;
        for (char c : letters)
            packed = (packed << 5) | unsigned(c - 'A' + 1);
        bytes_[8] = static_cast<std::uint8_t>(packed >> 8);
        bytes_[9] = static_cast<std::uint8_t>(packed & 0xFF);
        return *this;
    }
    // The product is stored low byte first, so 0xA0C4 puts 0xC4 at byte 10 and 0xA0 at byte 11.
    // The serial likewise takes bytes 12 to 15, lowest first.
    EdidBuilder& product(std::uint16_t code) {
        bytes_[10] = code & 0xFF;
        bytes_[11] = code >> 8;
        return *this;
    }
    EdidBuilder& serial(std::uint32_t number) {
        for (int i = 0; i < 4; ++i)
            bytes_[12 + i] = (number >> (8 * i)) & 0xFF;
        return *this;
    }
    // Text as the block stores it: up to 13 bytes, line feed, space padding.
    EdidBuilder& descriptor(int slot, std::uint8_t tag, const std::string& text) {
        // Slot n starts at byte 54 + 18n and its text starts 5 bytes in, so slot 3's text runs
        // from byte 113 to byte 125.
        std::size_t at = 54 + 18 * slot;
        std::fill(bytes_.begin() + at, bytes_.begin() + at + 18, 0);
        bytes_[at + 3] = tag;
        std::string padded = text.size() < 13 ? text + "\n" : text;
        padded.resize(13, ' ');
        std::copy(padded.begin(), padded.end(), bytes_.begin() + at + 5);
        return *this;
    }
    EdidBuilder& raw(std::size_t index, std::uint8_t value) {
        rawEdits_.push_back({index, value});
        return *this;
    }
    std::vector<std::uint8_t> build(bool fixChecksum = true) const {
        std::vector<std::uint8_t> block(bytes_.begin(), bytes_.end());
        for (auto [index, value] : rawEdits_)
            block[index] = value;
        // Makes all 128 bytes sum to 0 modulo 256. If the first 127 bytes sum to 300, the
        // remainder is 44 and byte 127 becomes 212. The outer % 256 turns a remainder of 0 into 0
        // rather than 256.
        if (fixChecksum) {
            unsigned sum = 0;
            for (std::size_t i = 0; i < 127; ++i)
                sum += block[i];
            block[127] = static_cast<std::uint8_t>((256 - sum % 256) % 256);
        }
        return block;
    }

  private:
    std::array<std::uint8_t, 128> bytes_{};
    std::vector<std::pair<std::size_t, std::uint8_t>> rawEdits_;
};

TEST(Edid, ReadsIdentityAndNameFromDescriptors) {
    auto bytes = EdidBuilder()
                     .product(0xA0C4)
                     .serial(0x12345678)
                     .descriptor(1, 0xFF, "7MT0186K2CNL")
                     .descriptor(2, 0xFC, "DELL U2720Q")
                     .build();
    auto edid = parseEdid(bytes);
    ASSERT_TRUE(edid);
    EXPECT_EQ(edid->vendor, "DEL");
    EXPECT_EQ(edid->product, 0xA0C4);
    EXPECT_EQ(edid->serialNumber, 0x12345678u);
    EXPECT_EQ(edid->displayName, "DELL U2720Q");
    // The serial text wins over the number: it is what the label on the back says.
    EXPECT_EQ(edid->identity(), "DEL-A0C4-7MT0186K2CNL");
}

TEST(Edid, IdentityFallsBackToSerialNumberThenToModel) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* identity;
    };
    // 16843009 is 0x01010101 and shows in decimal in the identity. The product 0x0F is padded to
    // four hex digits.
    const Case cases[] = {
        {"serial number only", EdidBuilder().vendor("GSM").product(0x5B09).serial(16843009).build(),
         "GSM-5B09-16843009"},
        {"no serial at all", EdidBuilder().vendor("AUO").product(0x0F).build(), "AUO-000F"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto edid = parseEdid(row.bytes);
        ASSERT_TRUE(edid);
        EXPECT_EQ(edid->identity(), row.identity);
        EXPECT_FALSE(edid->displayName);
    }
}

TEST(Edid, DescriptorTextIsTrimmedAndMustBePrintable) {
    // A full 13-character name has no line feed; a short one is padded after it.
    auto full = parseEdid(EdidBuilder().descriptor(3, 0xFC, "ABCDEFGHIJKLM").build());
    ASSERT_TRUE(full);
    EXPECT_EQ(full->displayName, "ABCDEFGHIJKLM");
    // The nine characters are followed by a line feed and then spaces, so both the trailing spaces
    // inside the text and the padding must be trimmed.
    auto spaces = parseEdid(EdidBuilder().descriptor(3, 0xFC, "LG HDR   ").build());
    ASSERT_TRUE(spaces);
    EXPECT_EQ(spaces->displayName, "LG HDR");
    // Byte 114 is slot 3's second text byte (108 + 6), replaced by the control byte 0x07.
    auto binary =
        parseEdid(EdidBuilder().descriptor(3, 0xFC, "BAD").raw(54 + 54 + 6, 0x07).build());
    ASSERT_TRUE(binary);
    EXPECT_FALSE(binary->displayName);
    // An empty text is stored as a line feed and twelve spaces, which must leave no name.
    auto blank = parseEdid(EdidBuilder().descriptor(3, 0xFC, "").build());
    ASSERT_TRUE(blank);
    EXPECT_FALSE(blank->displayName);
}

TEST(Edid, TimingDescriptorsAreNotText) {
    // Slot 0 holds a detailed timing whose byte 3 happens to equal the name tag.
    auto edid = parseEdid(EdidBuilder().raw(57, 0xFC).build());
    ASSERT_TRUE(edid);
    EXPECT_FALSE(edid->displayName);
}

TEST(Edid, RejectsMalformedBlocks) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> truncated = EdidBuilder().build();
    truncated.resize(127);
    // Vendor bytes 0x00, 0x21 give the 5-bit groups 0, 1, 1. A first byte of 0x6F with the default
    // 0xAC gives a first group of 27, one past Z.
    const Case cases[] = {
        {"empty", {}},
        {"shorter than a block", truncated},
        {"wrong header", EdidBuilder().raw(0, 0x01).build()},
        {"bad checksum", EdidBuilder().raw(20, 0x55).build(false)},
        {"vendor letter zero", EdidBuilder().raw(8, 0x00).raw(9, 0x21).build()},
        {"vendor letter past Z", EdidBuilder().raw(8, 0x6F).build()},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(parseEdid(row.bytes));
    }
}

TEST(Edid, IgnoresExtensionBlocks) {
    auto bytes = EdidBuilder().descriptor(1, 0xFC, "PANEL").build();
    bytes.insert(bytes.end(), 128, 0xAB);  // a CEA extension, not checked here
    auto edid = parseEdid(bytes);
    ASSERT_TRUE(edid);
    EXPECT_EQ(edid->displayName, "PANEL");
}

}  // namespace
}  // namespace tilvar
