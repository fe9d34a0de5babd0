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

// A file name for a message: code page 1252 where it can be, every other character as an escape
// (the unused byte 0x81, the code point in hex, ';') that MessageToUtf8 turns back, so that the
// message shows the name as it is.
std::string PathForMessage(std::string_view utf8Path);
// A message (code page 1252, file names escaped as above) as UTF-8.
std::string MessageToUtf8(std::string_view message);
