/*
 * Converts plot lists between lines and bytes, and moves whole files between memory and disk. Both
 * text readers stop at the first NUL and count CR LF as one line end. Reading checks the opened
 * file before taking its content; writing normally fills a temporary file beside the target and
 * renames it, and overwrites in place only where that way is closed. File operations return false
 * on failure with a German reason made from an error number, which is kept aside before a later
 * call can change it.
 */
#include "mainwindow/ListFile.h"

#include "platform/Cp1252.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Returns a view into the caller's bytes, not a copy, so it lives only as long as they do.
std::string_view UpToNul(std::string_view bytes)
{
    auto nul = bytes.find('\0');
    return nul == std::string_view::npos ? bytes : bytes.substr(0, nul);
}

// Keeps the slash so that a name can be appended: "/a/b.txt" gives "/a/". A bare "b.txt" gives an
// empty text, meaning the current folder.
std::string FolderOf(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// write() may take fewer bytes than offered: of 10 bytes with 4 taken, the next round offers the
// remaining 6. On false, errno still holds the reason for the caller.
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

// For a writable file in a folder where no temporary file can be made.
bool WriteInPlace(const std::string& path, std::string_view bytes, std::string& error)
{
    // O_TRUNC empties the file before the first byte is written, so a failure after this point
    // loses the old content. O_CREAT is needed for a dangling link.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = FileErrorText(errno);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    int savedErrno = errno;
    // close() can report a write error that came late. It counts only if the writing succeeded, so
    // that the first error is the one named.
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok)
        error = FileErrorText(savedErrno);
    return ok;
}
} // namespace

// "a\r\nb\n\nc" gives "a", "b", an empty line and "c"; "x\r\n" gives just "x".
std::vector<std::string> DecodeListLines(std::string_view bytes)
{
    bytes = UpToNul(bytes);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.emplace_back(bytes.substr(start, i - start));
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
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

// Unlike decoding and encoding again, this adds no line end to an unfinished last line: "a\nb"
// becomes "a\r\nb".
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

// A hex escape swallows any hex digits that follow it. In these texts the next letter is beyond f
// or the text ends; split the literal where a new text breaks that.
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
    // The open descriptor is checked, not the path, so the file tested is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        error = FileErrorText(err);
        return false;
    }
    auto refuseTooLarge = [&] {
        ::close(fd);
        if (tooLarge)
            *tooLarge = true;
        error = FileErrorText(EFBIG);
        return false;
    };
    // Tested before reserve(), so an oversized file costs no memory.
    if (std::uintmax_t(st.st_size) > maxBytes)
        return refuseTooLarge();
    std::string out;
    out.reserve(std::size_t(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = FileErrorText(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        // The file may grow while it is read.
        if (out.size() + std::size_t(n) > maxBytes)
            return refuseTooLarge();
        out.append(buf, std::size_t(n));
    }
    ::close(fd);
    // The caller's bytes change only here, after a complete read.
    bytes = std::move(out);
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error)
{
    // Through a symbolic link the file it points to is replaced, not the link.
    std::string target = path;
    struct stat lst {};
    if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr)
            return WriteInPlace(path, bytes, error);  // dangling: open() creates its target
        target = resolved;
    }

    struct stat st {};
    // Any failure of stat() counts as a new file; a missing folder then shows up as the error of
    // mkstemp().
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        error = FileErrorText(EISDIR);
        return false;
    }
    // A file the user may not write stays as it is, although its folder would allow a rename.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        error = FileErrorText(errno);
        return false;
    }

    // The same folder keeps both names on one file system, which rename() requires. mkstemp()
    // writes the real name into tmp, which rename and unlink use later.
    std::string tmp = FolderOf(target) + ".schaubild-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        int err = errno;
        // The folder refuses new files but the existing file is writable, so it is overwritten
        // directly.
        if (exists && (err == EACCES || err == EPERM))
            return WriteInPlace(target, bytes, error);
        error = FileErrorText(err);
        return false;
    }
    // Keep the permissions an existing file had; a new one gets the usual 0666 & ~umask.
    mode_t mode;
    if (exists) {
        // The owner is set before the mode, because changing the owner can clear the setuid and
        // setgid bits.
        mode = st.st_mode & 07777;
        (void)!::fchown(fd, st.st_uid, st.st_gid);
    } else {
        // The umask can only be read by setting it, hence the second call to restore it. With 022
        // the mode becomes 0644; mkstemp() alone would leave 0600.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    bool ok = WriteAll(fd, bytes);
    // The data must reach the disk before the rename puts it under the final name.
    if (ok && ::fsync(fd) != 0)
        ok = false;
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        error = FileErrorText(savedErrno);
        ::unlink(tmp.c_str());
    }
    return ok;
}

std::string FileMessage(const std::string& path, const std::string& what, const std::string& reason)
{
    // The full stops are added here, so `what` and `reason` come without one.
    return "Die Datei \"" + Utf8ToCp1252(path) + "\" " + what + ".\r" + reason + ".";
}
