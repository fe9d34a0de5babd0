#pragma once
// TMPDIR pointing at a 32 KiB file system with 28 KiB taken, for as long as the object lives.
// Needs root for the mount; Ready() is false (and nothing changed) without it.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

class FullTemporaryFolder {
public:
    FullTemporaryFolder()
    {
        if (!dir_.isValid() ||
            QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=32k", "tmpfs", dir_.path()}) != 0)
            return;
        mounted_ = true;
        QFile fill(dir_.filePath("fill"));
        if (!fill.open(QIODevice::WriteOnly) || fill.write(QByteArray(28 * 1024, 'x')) != 28 * 1024)
            return;
        fill.close();
        if (const char* old = std::getenv("TMPDIR"))
            oldTmp_ = old, hadTmp_ = true;
        setenv("TMPDIR", dir_.path().toLocal8Bit().constData(), 1);
        ready_ = true;
    }
    ~FullTemporaryFolder()
    {
        if (ready_) {
            if (hadTmp_)
                setenv("TMPDIR", oldTmp_.c_str(), 1);
            else
                unsetenv("TMPDIR");
        }
        if (mounted_)
            QProcess::execute("umount", {dir_.path()});
    }
    bool Ready() const { return ready_; }
    QString Path() const { return dir_.path(); }
    // The files left in it besides the filling.
    QStringList Leftovers() const
    {
        QStringList l = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
        l.removeAll("fill");
        return l;
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false, ready_ = false, hadTmp_ = false;
    std::string oldTmp_;
};
