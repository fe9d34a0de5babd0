#pragma once
// The list file and saved lists: code page 1252 lines, CR LF after each.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The most a list (the list file or a loaded list) may hold; a larger one is refused rather
// than freezing the window.
constexpr std::size_t kMaxListBytes = 16u * 1024 * 1024;

// Text up to the first NUL, split at CR LF, lone CR and lone LF; a last line without
// line end still counts; an empty text gives no lines.
std::vector<std::string> DecodeListLines(std::string_view bytes);
// Every line followed by CR LF.
std::string EncodeListLines(const std::vector<std::string>& lines);
// Text up to the first NUL with every lone CR or LF turned into CR LF.
std::string NormalizeLineEnds(std::string_view bytes);

// «Die Datei "path" what.» and the reason on the next line, code page 1252. File names come
// from the system in UTF-8; `what` and `reason` are code page 1252.
std::string FileMessage(const std::string& path, const std::string& what, const std::string& reason);

// German reason (code page 1252) for a system error number, for messages about a file.
std::string FileErrorText(int errnum);

// Whole file into `bytes`; false when it cannot be read, with the reason in `error`. Only
// regular files are read. At most maxBytes are accepted (a larger file is refused with
// `tooLarge` set).
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error,
                   std::size_t maxBytes = std::size_t(-1), bool* tooLarge = nullptr);
// Writes a sibling temporary file, then renames it over `path`, so a failed write never
// leaves a truncated file behind. A symbolic link keeps pointing at the written file, and an
// existing file without write permission is refused. `error` names the reason on failure.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);
