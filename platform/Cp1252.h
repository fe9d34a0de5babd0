#pragma once
// Code page 1252: terms, plot lines, list files and messages are kept as its bytes.
#include <optional>
#include <string>
#include <string_view>

// Unicode code point of a code page 1252 byte (the five unused bytes map to themselves).
char32_t Cp1252ToUnicode(unsigned char byte);
// The byte for a code point, or nothing when code page 1252 cannot hold it.
std::optional<unsigned char> UnicodeToCp1252(char32_t cp);

std::string Cp1252ToUtf8(std::string_view bytes);
// UTF-8 to code page 1252; a character the code page cannot hold becomes '?'.
std::string Utf8ToCp1252(std::string_view utf8);
