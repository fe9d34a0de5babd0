#pragma once
// The graph leaving the program: on paper and as a file.
#include <optional>
#include <string>
#include <vector>

enum class PictureFormat { Png, Svg, Pdf };

// The save dialog's filters, in the order of PictureFormat (UTF-8).
std::vector<std::string> PictureFilters();
// The format named by the path's extension, in any case; nothing for another extension.
std::optional<PictureFormat> FormatOfPath(const std::string& path);
// The path to write and its format: a known extension decides; otherwise the chosen filter
// does, and its extension is appended.
std::pair<std::string, PictureFormat> PicturePath(const std::string& chosen, int filter);

// The file's bytes for the current choice of curves: PNG the white picture of the clipboard
// export at the screen's size and resolution; SVG and PDF the picture of "Schaubild drucken mit
// Text" alone, 16 x 12 true centimetres, grid and labels once.
// Nothing is changed: not the screen picture, the plot list, the term box nor LastError.
// False, with the reason in `error` (code page 1252), when the picture cannot be made.
bool GraphFileBytes(PictureFormat format, std::string& bytes, std::string& error);

// The folder of the last saved picture; the save dialog starts there.
extern std::string LastPictureFolder;
