// A list of module addresses as the command lines take it for a line of
// several modules: "12", "1,5,12-14" (each 0 to 255, a range from its lower
// end up). The modules are read in the order given; an address given twice
// is read once, where it first stands.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The addresses of the list; nullopt and a message for anything else.
std::optional<std::vector<uint8_t>> ParseAddressList(const QString& text, QString& error);

// Whether an address option's value is a list rather than one address.
bool IsAddressList(const QString& text);
