// Windows-1250 <-> Unicode. Inside the program texts are Unicode (UTF-8 in
// this layer); the 8-bit code page exists only at the edges: the settings
// file, driver text buffers, module identification bytes and the IP text
// handed to a driver.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cp1250 {

// The Unicode character of a code page byte. Bytes the code page leaves
// undefined map to the C1 control of the same value, so every byte survives
// a round trip.
char32_t ToUnicode(uint8_t byte);

// The code page byte of a Unicode character; '?' when it has none.
uint8_t FromUnicode(char32_t ch);

// Whole texts: code page bytes to UTF-8 and back.
std::string ToUtf8(std::string_view bytes);
std::string FromUtf8(std::string_view utf8);

// Appends one character to a UTF-8 string.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace cp1250
