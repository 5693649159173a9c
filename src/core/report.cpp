/*
 * Formats the report for an exception nothing else caught: a line naming class, module and
 * address, then the message as a sentence.
 */
#include "report.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace zorvek {

std::string sentence(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && text.back() != '.')
        text += '.';
    return text;
}

std::string unhandledReport(std::string_view className, std::string_view module,
    const void *address, std::string_view message)
{
    std::array<char, 2 + 16> hex {};
    const auto end = std::to_chars(
        hex.data(), hex.data() + hex.size(), reinterpret_cast<std::uintptr_t>(address), 16)
                         .ptr;
    const std::string digits(hex.data(), end);
    // Pads to 16 lowercase hex digits, so address 0x1a prints as 0x000000000000001a.
    const std::string address16 = "0x" + std::string(16 - digits.size(), '0') + digits;

    std::string report = "Exception ";
    report += className;
    report += " in module ";
    report += module;
    report += " at " + address16 + ".\n";
    report += sentence(message);
    report += '\n';
    return report;
}

} // namespace zorvek
