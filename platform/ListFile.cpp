/*
 * Loads and saves a list of text lines in one file, chooses where that file lives and words its
 * errors in German. Loading runs from LoadListFile through ReadFileBytes to DecodeListLines.
 * Saving goes through WriteFileAtomically, which resolves symbolic links, lets WriteNewFile fill a
 * temporary file in the target's folder and renames it over the target. RemoveStaleTemporaryFiles
 * later finds leftovers in that folder by their name. The internal helpers pass errno values,
 * which the outer functions turn into code page 1252 text.
 */
#include "platform/ListFile.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string_view UpToNul(std::string_view bytes)
{
    auto nul = bytes.find('\0');
    return nul == std::string_view::npos ? bytes : bytes.substr(0, nul);
}

// Keeps the final slash, so a name can be appended directly: "/home/a/x.ini" gives "/home/a/". A
// bare name gives an empty string, which callers must open as ".".
std::string FolderOf(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A write may take fewer bytes than offered, so the loop goes on from where it stopped. On false,
// errno still holds the cause for the caller.
bool WriteAll(int fd, std::string_view bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

// Follows symbolic links to the file that is to be replaced, also when it does not exist yet.
bool ResolveLinks(const std::string& path, std::string& target, int& err)
{
    target = path;
    // The limit ends a ring of links, which would otherwise be followed forever.
    for (int hops = 0; hops < 40; ++hops) {
        char buf[PATH_MAX];
        ssize_t n = ::readlink(target.c_str(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINVAL || errno == ENOENT)  // not a link, or nothing there yet
                return true;
            err = errno;
            return false;
        }
        // readlink cuts a long target without saying so; a completely filled buffer is therefore
        // treated as cut off.
        if (std::size_t(n) == sizeof buf) {
            err = ENAMETOOLONG;
            return false;
        }
        std::string link(buf, std::size_t(n));
        // A relative link counts from the folder holding the link: "/home/a/x.ini" pointing to
        // "../b/y.ini" becomes "/home/a/../b/y.ini".
        target = link[0] == '/' ? link : FolderOf(target) + link;
    }
    err = ELOOP;
    return false;
}

// Must match the names made by TemporaryName and by the mkstemp template in WriteNewFile: the
// prefix and six letters or digits, 17 characters together. If one of them changes alone,
// leftovers are no longer recognised.
bool IsTemporaryName(const char* name)
{
    constexpr std::string_view prefix = ".schaubild-";
    std::string_view n(name);
    if (n.size() != prefix.size() + 6 || n.substr(0, prefix.size()) != prefix)
        return false;
    for (char c : n.substr(prefix.size()))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string TemporaryName(const std::string& folder)
{
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random{std::random_device{}()};
    std::string name = folder + ".schaubild-";
    // sizeof counts the closing NUL too, so one is taken off to keep it out of the name.
    for (int i = 0; i < 6; ++i)
        name += chars[random() % (sizeof chars - 1)];
    return name;
}

// Gives an anonymous file (O_TMPFILE) a hidden name beside its target, so it can be renamed.
bool LinkAnonymous(int fd, const std::string& folder, std::string& name, int& err)
{
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    // A name already in use gives EEXIST and a new one is drawn; other errors end the search at
    // once.
    for (int tries = 0; tries < 100; ++tries) {
        name = TemporaryName(folder);
        if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno == ENOENT || errno == EPERM) {  // AT_EMPTY_PATH needs a capability
            // The /proc entry is itself a symbolic link; AT_SYMLINK_FOLLOW makes linkat name the
            // open file behind it.
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return true;
        }
        // errno comes from the second linkat if that one ran, otherwise from the first.
        if (errno != EEXIST) {
            err = errno;
            name.clear();
            return false;
        }
    }
    err = EEXIST;
    name.clear();
    return false;
}

// Failed is final, while Unsupported tells WriteFileAtomically to try again with a named temporary
// file.
enum class NewFile { Written, Failed, Unsupported };

// Writes the whole text into a new file in `folder`, synced, with the given mode and owner;
// its name comes back in `name`. Nothing stays behind on failure.
NewFile WriteNewFile(const std::string& folder, std::string_view bytes, mode_t mode,
                     const struct stat* owner, bool anonymous, std::string& name, int& err)
{
    name.clear();
    int fd;
    if (anonymous) {
        fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        // Kernels and file systems without O_TMPFILE answer with one of these codes, which is no
        // reason to give up the save.
        if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
            return NewFile::Unsupported;
    } else {
        name = folder + ".schaubild-XXXXXX";
        // mkstemp replaces the X characters in place, so name then holds the real path.
        fd = ::mkstemp(name.data());
        if (fd < 0)
            name.clear();
    }
    if (fd < 0) {
        err = errno;
        return NewFile::Failed;
    }
    // The owner is set before the mode, because changing the owner can clear the set-user and
    // set-group bits. A refused change of owner is ignored and the save goes on. Setting the mode
    // explicitly also undoes the umask applied by open and the narrow mode of mkstemp.
    if (owner)
        (void)!::fchown(fd, owner->st_uid, owner->st_gid);
    ::fchmod(fd, mode);
    NewFile result = NewFile::Written;
    // The data must reach the disk before the rename; otherwise a power cut could leave the
    // target's name on an incomplete file.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        err = errno;
        result = NewFile::Failed;
    } else if (anonymous && !LinkAnonymous(fd, folder, name, err)) {
        // Whatever kept the file from getting a name, the text is written again by the mkstemp
        // way.
        result = NewFile::Unsupported;
    }
    // close can report a late write error. It counts when nothing failed before, so an earlier
    // cause is kept.
    if (::close(fd) != 0 && result == NewFile::Written) {
        err = errno;
        result = NewFile::Failed;
    }
    if (result != NewFile::Written && !name.empty()) {
        ::unlink(name.c_str());
        name.clear();
    }
    return result;
}

// A rename changes the folder, not the file, so the folder needs its own sync to survive a power
// cut. Errors are ignored, since the new file is already in place.
void SyncFolder(const std::string& folder)
{
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
} // namespace

std::vector<std::string> DecodeListLines(std::string_view bytes)
{
    bytes = UpToNul(bytes);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // CR, LF and CR LF each end one line, and empty lines are kept: "a\n\nb" gives "a", "" and
    // "b".
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.emplace_back(bytes.substr(start, i - start));
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Takes a last line that has no line end. A text ending in a line break adds no empty line
    // here.
    if (start < bytes.size())
        lines.emplace_back(bytes.substr(start));
    return lines;
}

std::string EncodeListLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string EncodeListFile(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& line : lines) {
        // An overlong line is left out and the rest goes on, whereas reaching the total limit ends
        // the list. The 2 is the CR LF that each line gets.
        if (line.size() > kMaxLineBytes)
            continue;
        if (out.size() + line.size() + 2 > kMaxListBytes)
            break;
        out += line;
        out += "\r\n";
    }
    return out;
}

// Counts the CR LF still missing after an open last line, so "ab" and "ab\r\n" both measure 4
// bytes.
std::size_t ListSize(std::string_view crlfText)
{
    const bool open = !crlfText.empty() && crlfText.back() != '\n';
    return crlfText.size() + (open ? 2 : 0);
}

std::size_t LongestLine(std::string_view text)
{
    std::size_t longest = 0, start = 0;
    // CR and LF are each taken as an end, so a CR LF adds an empty piece that cannot raise the
    // maximum: "ab\r\nabc" has pieces of 2, 0 and 3 bytes.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    return longest;
}

bool FitsAList(std::string_view crlfText)
{
    return ListSize(crlfText) <= kMaxListBytes && LongestLine(crlfText) <= kMaxLineBytes;
}

// Gives "a\r\nb\r\n" for "a\rb\n". A last line without an end stays open, which ListSize allows
// for.
std::string NormalizeLineEnds(std::string_view bytes)
{
    bytes = UpToNul(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// The texts have no full stop, because FileMessage adds it. Umlauts are written as code page 1252
// bytes.
std::string FileErrorText(int errnum)
{
    switch (errnum) {
    case ENOENT: return "Die Datei oder ein Ordner im Pfad ist nicht vorhanden";
    case EACCES:
    case EPERM: return "Zugriff verweigert";
    case EISDIR: return "Der Name bezeichnet einen Ordner";
    case ENOTDIR: return "Ein Teil des Pfades ist kein Ordner";
    case ENAMETOOLONG: return "Der Dateiname ist zu lang";
    case EROFS: return "Der Datentr\xE4ger ist schreibgesch\xFCtzt";
    case ENOSPC: return "Auf dem Datentr\xE4ger ist nicht gen\xFCgend Speicherplatz";
    case EDQUOT: return "Das Speicherkontingent ist ersch\xF6pft";
    case EFBIG: return "Die Datei ist zu gro\xDF";
    case ELOOP: return "Zu viele symbolische Verkn\xFCpfungen im Pfad";
    case EMFILE:
    case ENFILE: return "Zu viele offene Dateien";
    case EIO: return "Ein- oder Ausgabefehler";
    case EINVAL: return "Das ist keine gew\xF6hnliche Datei";
    default: return "Systemfehler " + std::to_string(errnum);
    }
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error,
                   std::size_t maxBytes, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    // Non-blocking, so that a FIFO given by name cannot hang the program.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = FileErrorText(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        error = FileErrorText(err);
        return false;
    }
    // The file's size says nothing: the text ends at the first NUL, and the file may grow
    // while it is read. Only the text counts against the limit.
    std::string out;
    // A sparse file may claim any size; reserve no more than an ordinary list needs.
    out.reserve(std::size_t(std::min<std::uintmax_t>({std::uintmax_t(st.st_size), maxBytes, 1u << 20})));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // The text is made before close, which may overwrite errno.
            error = FileErrorText(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        std::string_view chunk(buf, std::size_t(n));
        auto nul = chunk.find('\0');
        chunk = chunk.substr(0, nul);
        // out never exceeds maxBytes, so the subtraction cannot wrap, while a sum could with a
        // very large limit. With a limit of 10 and 8 bytes held, 2 more pass and 3 do not.
        if (chunk.size() > maxBytes - out.size()) {
            ::close(fd);
            if (tooLarge)
                *tooLarge = true;
            error = FileErrorText(EFBIG);
            return false;
        }
        out.append(chunk);
        if (nul != std::string_view::npos)
            break;
    }
    ::close(fd);
    // The caller's string is set here at the end, so a failed read leaves it as it was.
    bytes = std::move(out);
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error)
{
    // Through a symbolic link the file it points to is replaced, not the link.
    std::string target;
    int err = 0;
    if (!ResolveLinks(path, target, err)) {
        error = FileErrorText(err);
        return false;
    }

    struct stat st {};
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        error = FileErrorText(EISDIR);
        return false;
    }
    // A pipe or a device is not replaced by a file.
    if (exists && !S_ISREG(st.st_mode)) {
        error = FileErrorText(EINVAL);
        return false;
    }
    // A file the user may not write stays as it is, although its folder would allow a rename;
    // root may write any file, but a file made read-only for everybody is kept for root too.
    if (exists && ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
        // With no write bit set, access was not called and errno says nothing, hence the fixed
        // EACCES.
        error = FileErrorText((st.st_mode & 0222) == 0 ? EACCES : errno);
        return false;
    }

    // Keep the permissions an existing file had; a new one gets the usual 0666 & ~umask.
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        // umask can be read only by setting it, so the old value is put back at once.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    // The new text goes to a file of its own, which replaces the old one only when complete:
    // the old file is never cut. An anonymous file leaves nothing behind when the program is
    // killed while writing; where the file system cannot make or name one, a hidden file.
    std::string folder = FolderOf(target);
    std::string tmp;
    const struct stat* owner = exists ? &st : nullptr;
    NewFile made = WriteNewFile(folder, bytes, mode, owner, true, tmp, err);
    if (made == NewFile::Unsupported)
        made = WriteNewFile(folder, bytes, mode, owner, false, tmp, err);
    bool ok = made == NewFile::Written;
    // Source and target share a folder, which lets rename swap the file in one step.
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        error = FileErrorText(err);
        // tmp is still set when the rename failed; after a failed write, WriteNewFile has already
        // removed the file and cleared the name.
        if (!tmp.empty())
            ::unlink(tmp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

std::string ResolvedPath(const std::string& path)
{
    std::string target;
    int err = 0;
    return ResolveLinks(path, target, err) ? target : path;
}

bool IsSystemFolder(const std::string& folder)
{
    for (std::string_view top : {"/usr", "/opt", "/bin", "/sbin", "/snap"}) {
        // The match must end at a folder boundary: "/usr/bin/" belongs to "/usr", "/usrlocal/"
        // does not.
        if (folder.compare(0, top.size(), top) == 0 &&
            (folder.size() == top.size() || folder[top.size()] == '/'))
            return true;
    }
    return false;
}

// Prefers a file beside the program, then the user's configuration folder. The result is empty
// when the program lies in a system folder and neither variable holds an absolute path, so callers
// must expect an empty path.
std::string ListFileLocation(const std::string& exePath, bool exeFolderWritable,
                             const char* xdgConfigHome, const char* home)
{
    std::string folder = FolderOf(exePath);
    std::string name = exePath.substr(folder.size());
    auto dot = name.rfind('.');
    // A dot at the start is part of the name: "plot.exe" becomes "plot.ini", but ".plot" becomes
    // ".plot.ini".
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    std::string beside = folder + name + ".ini";
    // A folder of the system is writable for root, but the list has no place there.
    const bool ownFolder = !IsSystemFolder(folder);
    if (exeFolderWritable && ownFolder)
        return beside;

    // A relative or empty XDG_CONFIG_HOME is to be ignored.
    std::string config;
    if (xdgConfigHome && xdgConfigHome[0] == '/')
        config = xdgConfigHome;
    else if (home && home[0] == '/')
        config = std::string(home) + "/.config";
    else
        return ownFolder ? beside : std::string();
    // Leaves one slash at the joint: "/cfg//" leads to "/cfg/schaubild/schaubild.ini", and a bare
    // "/" is not doubled.
    while (config.size() > 1 && config.back() == '/')
        config.pop_back();
    if (config != "/")
        config += '/';
    return config + "schaubild/schaubild.ini";
}

std::string ListFileLocation(const std::string& exePath)
{
    std::string folder = FolderOf(exePath);
    bool writable = ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
    const char* home = std::getenv("HOME");
    // Without HOME, the folder comes from the user's entry in the password database.
    if (!home || !*home) {
        if (const passwd* pw = ::getpwuid(::getuid()))
            home = pw->pw_dir;
    }
    return ListFileLocation(exePath, writable, std::getenv("XDG_CONFIG_HOME"), home);
}

// Uses a larger unit just for exact multiples, so nothing is rounded: 2048 gives "2 KiB", 1536
// stays "1536 Bytes".
std::string SizeText(std::size_t bytes)
{
    constexpr std::size_t KiB = 1024, MiB = 1024 * KiB;
    if (bytes >= MiB && bytes % MiB == 0)
        return std::to_string(bytes / MiB) + " MiB";
    if (bytes >= KiB && bytes % KiB == 0)
        return std::to_string(bytes / KiB) + " KiB";
    return std::to_string(bytes) + " Bytes";
}

ListFileLoad LoadListFile(const std::string& path)
{
    ListFileLoad load;
    std::string bytes;
    bool tooLarge = false;
    if (ReadFileBytes(path, bytes, load.error, kMaxListBytes, &tooLarge)) {
        load.state = ListFileState::Loaded;
        load.lines = DecodeListLines(bytes);
        return load;
    }
    struct stat st {};
    // ReadFileBytes returns its error as text, so a fresh stat is needed to tell a missing file
    // from an unreadable one.
    if (tooLarge) {
        load.state = ListFileState::TooLarge;
        // The literal is split after \xDF because the following "e" would be read as another hex
        // digit.
        load.error = "Die Datei ist gr\xF6\xDF" "er als " + SizeText(kMaxListBytes);
    } else if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
        load.state = ListFileState::Missing;
    } else {
        load.state = ListFileState::Unreadable;
    }
    return load;
}

bool CreateParentFolders(const std::string& path, std::string& error)
{
    // The search starts behind a leading slash, which would otherwise give an empty folder name.
    // For "/a/b/c.ini" it makes "/a" and "/a/b"; the last part is taken as the file.
    for (auto slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            error = FileErrorText(errno);
            return false;
        }
    }
    return true;
}

// The age limit spares a temporary file that another running program may still be writing.
void RemoveStaleTemporaryFiles(const std::string& path, int olderThanSeconds)
{
    if (path.empty())
        return;
    // A save makes its temporary file beside the file a symbolic link points to.
    std::string folder = FolderOf(ResolvedPath(path));
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name))
            continue;
        std::string name = folder + entry->d_name;
        struct stat st {};
        // lstat looks at the entry itself, so a symbolic link with a matching name is left alone.
        if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            now - st.st_mtime >= olderThanSeconds)
            ::unlink(name.c_str());
    }
    ::closedir(dir);
}

// Expects what and reason in code page 1252 and without a full stop. The CR starts a new line in
// the message box, and MessageToUtf8 restores the escaped path.
std::string FileMessage(const std::string& path, const std::string& what, const std::string& reason)
{
    return "Die Datei \"" + PathForMessage(path) + "\" " + what + ".\r" + reason + ".";
}
