#pragma once
// The list file and saved lists: code page 1252 lines, CR LF after each.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The most a list may hold, counted with CR LF line ends: the list file, a list loaded or saved
// in the list window, and the list it hands to the main window. The program writes no larger
// list, so it reads back every list it wrote; a larger file is refused rather than freezing the
// windows.
constexpr std::size_t kMaxListBytes = 2 * 1024 * 1024;
// The longest line such a list may hold, without its line end: the list window lays out a line
// as a whole, which for a line of 1 MiB takes about half a second at every key.
constexpr std::size_t kMaxLineBytes = 512 * 1024;

// Text up to the first NUL, split at CR LF, lone CR and lone LF; a last line without
// line end still counts; an empty text gives no lines.
std::vector<std::string> DecodeListLines(std::string_view bytes);
// Every line followed by CR LF.
std::string EncodeListLines(const std::vector<std::string>& lines);
// The same for the list file: the lines from the first on that fit into kMaxListBytes, without
// lines longer than kMaxLineBytes (only a pasted term can be one). The list is newest first, so
// what is left out is the oldest history.
std::string EncodeListFile(const std::vector<std::string>& lines);
// The size a text with CR LF line ends has as a list: with a line end after its last line too.
std::size_t ListSize(std::string_view crlfText);
// The length of the longest line of a text; CR and LF end a line.
std::size_t LongestLine(std::string_view text);
// Whether the text (CR LF line ends) fits a list: at most kMaxListBytes, no line longer than
// kMaxLineBytes.
bool FitsAList(std::string_view crlfText);
// Text up to the first NUL with every lone CR or LF turned into CR LF.
std::string NormalizeLineEnds(std::string_view bytes);

// «Die Datei "path" what.» and the reason on the next line, code page 1252. File names come
// from the system in UTF-8 and keep every character (PathForMessage); `what` and `reason` are
// code page 1252.
std::string FileMessage(const std::string& path, const std::string& what, const std::string& reason);

// German reason (code page 1252) for a system error number, for messages about a file.
std::string FileErrorText(int errnum);

// The file's text, up to its end or its first NUL, into `bytes`; false when it cannot be
// read, with the reason in `error`. Only regular files are read. A text of more than maxBytes
// is refused with `tooLarge` set; whatever follows the first NUL is neither read nor counted.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error,
                   std::size_t maxBytes = std::size_t(-1), bool* tooLarge = nullptr);
// Writes the text to a new file beside `path` and renames it over `path` when it is complete,
// so a failed write leaves the old file byte for byte as it was; nothing is ever written in
// place. A symbolic link keeps pointing at the written file; an existing file without write
// permission, a pipe or a device is refused. `error` names the reason on failure.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// The file at the end of a chain of symbolic links (the path itself when it is none).
std::string ResolvedPath(const std::string& path);

// True for the folders of the system (/usr, /opt, /bin, /sbin, /snap and below them).
bool IsSystemFolder(const std::string& folder);

// Where the list file lives: beside the executable, named like it with ".ini" in place of its
// extension, when the executable's folder is writable and is the program's own (not a system
// folder, whoever runs it); otherwise in the user's configuration folder (XDG_CONFIG_HOME when
// it is absolute, else ~/.config) as schaubild/schaubild.ini. Empty when there is neither.
std::string ListFileLocation(const std::string& exePath, bool exeFolderWritable,
                             const char* xdgConfigHome, const char* home);
// The same with the folder's writability and the environment as they are now.
std::string ListFileLocation(const std::string& exePath);

// "16 MiB", "512 KiB" or "100 Bytes".
std::string SizeText(std::size_t bytes);

enum class ListFileState { Loaded, Missing, TooLarge, Unreadable };
struct ListFileLoad {
    ListFileState state = ListFileState::Missing;
    std::vector<std::string> lines;
    std::string error;  // German reason when it exists but was not loaded
};
// Reads the list file, at most kMaxListBytes of it.
ListFileLoad LoadListFile(const std::string& path);

// Creates the missing folders above `path`, readable by their owner only.
bool CreateParentFolders(const std::string& path, std::string& error);
// Removes hidden temporary files that a save cut short by a kill left beside `path`, or beside
// the file it links to.
void RemoveStaleTemporaryFiles(const std::string& path, int olderThanSeconds);
