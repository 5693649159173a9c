#pragma once

#include <string>
#include <string_view>

namespace zorvek {

// An error's message as users read it: followed by a full stop unless empty or already ending in
// one.
std::string sentence(std::string_view message);

// What the program writes to standard error when an exception escapes everything else.
std::string unhandledReport(std::string_view className, std::string_view module,
    const void *address, std::string_view message);

} // namespace zorvek
