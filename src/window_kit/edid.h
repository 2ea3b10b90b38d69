#pragma once

// The identity a monitor reports in its EDID base block: who made it, which
// model, which unit, and the name it gives itself.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tilvar {

struct EdidIdentity {
    std::string vendor;  // three-letter PNP id, e.g. "DEL"
    std::uint16_t product = 0;
    std::uint32_t serialNumber = 0;         // 0 when the block gives none
    std::optional<std::string> serialText;  // the serial-number descriptor
    std::optional<std::string> displayName;

    // "DEL-A0C4-7MT0186K2CNL": vendor, product in hex, then the serial text,
    // else the serial number, else nothing more.
    std::string identity() const;
    friend bool operator==(const EdidIdentity&, const EdidIdentity&) = default;
};

// Absent unless `bytes` starts with a well-formed 128-byte base block (fixed
// header, valid checksum, vendor letters A to Z). Extension blocks are ignored.
std::optional<EdidIdentity> parseEdid(std::span<const std::uint8_t> bytes);

}  // namespace tilvar
