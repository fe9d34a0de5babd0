/*
 * Runs a throwaway print server for one test and hands back what was printed through it. Start
 * builds the folder, the configuration and the backend script, redirects the environment, then
 * forks cupsd and polls until it answers; AddDefaultQueue comes after that and Jobs collects the
 * captured files. The commands run through the shell find the server by the inherited environment,
 * libcups calls in this process by cupsSetServer. Stop undoes all of it and may be called
 * repeatedly, so the fixture and the destructor both call it.
 */
#pragma once
// A cupsd of the test's own: config in a temporary folder, a Unix socket only, and a raw
// queue whose backend writes every job's title and bytes into files. Needs root.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class PrivateCupsd {
public:
    struct Job {
        int id;
        std::string title;
        std::string bytes;
    };

    static constexpr const char* kQueue = "capture";

    // Not copyable: two objects with the same PID and folder would each end the server and delete
    // the files.
    PrivateCupsd() = default;
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;
    ~PrivateCupsd() { Stop(); }

    // Why a test cannot run here, or nothing when it can.
    static std::optional<std::string> Unavailable()
    {
        if (::geteuid() != 0)
            return "a private cupsd needs root";
        // cups-exec is needed because cupsd starts backends through it; Start makes it reachable
        // by a symlink.
        for (const char* p : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/bin/lpstat",
                              "/usr/lib/cups/daemon/cups-exec"})
            if (::access(p, X_OK) != 0)
                return std::string(p) + " is missing (cups-daemon, cups-client)";
        return std::nullopt;
    }

    // Starts cupsd and points this process (libcups and the commands it runs) at it.
    bool Start(std::string& why)
    {
        namespace fs = std::filesystem;
        char tmpl[] = "/tmp/sbcups-XXXXXX";  // short: the socket path must stay under 108 bytes
        if (!::mkdtemp(tmpl)) {
            why = "mkdtemp failed";
            return false;
        }
        dir_ = tmpl;
        for (const char* sub : {"etc", "spool/tmp", "cache", "state", "log", "bin/backend", "out"})
            fs::create_directories(dir_ + "/" + sub);
        // ServerBin points into the temporary folder, so the system's helper programs must be
        // linked in, while the backend folder holds nothing but the capture script.
        fs::create_symlink("/usr/lib/cups/daemon", dir_ + "/bin/daemon");
        Write("etc/cups-files.conf",
              "ServerRoot " + dir_ + "/etc\n"
              "ServerBin " + dir_ + "/bin\n"
              "RequestRoot " + dir_ + "/spool\n"
              "TempDir " + dir_ + "/spool/tmp\n"
              "CacheDir " + dir_ + "/cache\n"
              "StateDir " + dir_ + "/state\n"
              "ErrorLog " + dir_ + "/log/error_log\n"
              "AccessLog " + dir_ + "/log/access_log\n"
              "PageLog " + dir_ + "/log/page_log\n"
              "Printcap " + dir_ + "/state/printcap\n"
              "SystemGroup root\n");
        // Both files must be complete before the fork, since cupsd reads them as it starts. A
        // single Listen line with a path means no TCP port is opened, so a system cupsd can keep
        // running beside this one.
        Write("etc/cupsd.conf",
              "Listen " + Socket() + "\n"
              "Browsing No\n"
              "BrowseLocalProtocols none\n"
              "WebInterface No\n"
              "LogLevel warn\n"
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n");
        // Run as root only when owned by root with mode 0700; as user lp it could not
        // enter the temporary folder.
        Write("bin/backend/capture",
              "#!/bin/sh\n"
              "[ $# -eq 0 ] && { echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; }\n"
              "out=${DEVICE_URI#capture:}\n"
              "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > \"$out/$1.part\" || exit 1\n"
              "printf '%s' \"$3\" > \"$out/$1.title\" && mv \"$out/$1.part\" \"$out/$1.data\"\n");
        ::chmod((dir_ + "/bin/backend/capture").c_str(), 0700);

        // Set before the fork and before the first Run, because child processes get a copy of the
        // environment as it is then.
        SetEnv("CUPS_SERVER", Socket().c_str());
        SetEnv("CUPS_SERVERROOT", (dir_ + "/etc").c_str());
        SetEnv("HOME", dir_.c_str());
        // CUPS clients take these two variables as the default printer ahead of the server's own
        // default, which would defeat the tests that expect no printer.
        SetEnv("LPDEST", nullptr);
        SetEnv("PRINTER", nullptr);
        // The wait below compares lpstat's English text, which a translated locale would change.
        SetEnv("LC_ALL", "C");
        cupsSetServer(Socket().c_str());

        // The paths are built before the fork because a child of a threaded process must not
        // allocate memory before exec.
        std::string log = dir_ + "/log/cupsd.out";
        std::string conf = dir_ + "/etc/cupsd.conf", files = dir_ + "/etc/cups-files.conf";
        pid_t parent = ::getpid();
        // The option -f keeps cupsd in the foreground, so pid_ stays the PID of the server itself
        // and not of a launcher that has exited.
        pid_ = ::fork();
        if (pid_ < 0) {
            why = "fork failed";
            return false;
        }
        if (pid_ == 0) {
            // Only async-signal-safe calls here: the test may have threads.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // goes down with the test, even on a crash
            // If the parent died before prctl took effect, no signal would ever come; a changed
            // parent PID reveals that case.
            if (::getppid() != parent)
                ::_exit(1);
            // Anything cupsd prints before it opens its own log lands here and is quoted when the
            // start fails.
            int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                ::dup2(fd, 1);
                ::dup2(fd, 2);
            }
            ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (Run("lpstat -r 2>/dev/null") != "scheduler is running\n") {
            int status = 0;
            // An early end is noticed at once instead of after 15 seconds; a failed exec shows up
            // here too, with exit code 127. The child is now reaped, so pid_ is reset to keep Stop
            // from signalling a PID that may be reused.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                why = "cupsd ended at start: " + Read("log/cupsd.out") + Read("log/error_log");
                return false;
            }
            // pid_ stays set on this path, so the later Stop still ends the slow server.
            if (std::chrono::steady_clock::now() > deadline) {
                why = "cupsd did not get ready: " + Read("log/error_log");
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // The raw queue, made the default printer.
    bool AddDefaultQueue(std::string& why)
    {
        // The backend cuts "capture:" off the device URI and writes into the folder that remains.
        // With abort-job a failing backend ends its job; a stopped queue would keep the job
        // pending and make Jobs wait out its time limit.
        std::string out = Run(std::string("lpadmin -p ") + kQueue + " -E -v capture:" + dir_
                              + "/out -o printer-error-policy=abort-job 2>&1 && lpadmin -d "
                              + kQueue + " 2>&1");
        // Any output counts as failure, even a warning. lpstat then confirms that the server
        // really names this queue as default.
        if (!out.empty() || Run("lpstat -d 2>&1").find(kQueue) == std::string::npos) {
            why = "lpadmin: " + out;
            return false;
        }
        return true;
    }

    bool RemoveQueue() { return Run(std::string("lpadmin -x ") + kQueue + " 2>&1").empty(); }

    // The queue stays but refuses every new job, as after `cupsreject`.
    bool RejectJobs() { return Run(std::string("cupsreject ") + kQueue + " 2>&1").empty(); }

    // Waits until no job is left to do, then reads what the backend wrote, in job order.
    std::vector<Job> Jobs()
    {
        // Error text from lpstat also counts as output, so the loop goes on until the deadline,
        // after which whatever has been captured is returned.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!Run("lpstat -W not-completed -o 2>&1").empty()
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::vector<Job> jobs;
        for (const auto& e : std::filesystem::directory_iterator(dir_ + "/out")) {
            // The backend writes N.part, then N.title, and renames to N.data last, so a .data file
            // means that both bytes and title are complete.
            if (e.path().extension() != ".data")
                continue;
            std::string stem = e.path().stem().string();
            jobs.push_back({std::stoi(stem), Read("out/" + stem + ".title"),
                            Read("out/" + stem + ".data")});
        }
        // Folder order is unspecified. Comparing numbers puts job 9 before job 10, which sorting
        // by file name would not.
        std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
        return jobs;
    }

    // Jobs the server knows in any state, finished or not.
    int JobCountOnServer() const
    {
        cups_job_t* jobs = nullptr;
        // The null name and the 0 ask for all printers and all users. A failed request gives -1,
        // so an expected 0 also shows that the server answered.
        int n = cupsGetJobs(&jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
        cupsFreeJobs(n, jobs);
        return n;
    }

    // Call before Stop, which deletes the log with the folder.
    std::string ErrorLog() const { return Read("log/error_log"); }
    std::string AccessLog() const { return Read("log/access_log"); }

    // Ends cupsd by its PID and gives this process its environment back.
    void Stop()
    {
        // The guard matters: kill with -1 would signal every process this one may reach.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (::waitpid(pid_, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > deadline) {
                    ::kill(pid_, SIGKILL);
                    ::waitpid(pid_, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            pid_ = -1;
        }
        // Undone backwards, so that if a name was saved twice, its oldest value is written last
        // and wins.
        for (auto it = savedEnv_.rbegin(); it != savedEnv_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
        savedEnv_.clear();
        cupsSetServer(nullptr);
        // Removed only after cupsd has ended, as it could still be writing here. The error code
        // keeps remove_all from throwing on file errors, since this also runs in the destructor.
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
            dir_.clear();
        }
    }

private:
    // The template gives 18 characters and the socket name 10, so the path takes 28 bytes.
    std::string Socket() const { return dir_ + "/cups.sock"; }

    void Write(const std::string& rel, const std::string& text) const
    {
        std::ofstream(dir_ + "/" + rel, std::ios::binary) << text;
    }
    // A file that does not exist reads as an empty string, so Start can append logs that may never
    // have been written.
    std::string Read(const std::string& rel) const
    {
        std::ifstream in(dir_ + "/" + rel, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void SetEnv(const char* name, const char* value)
    {
        const char* old = ::getenv(name);
        // The old value is copied before setenv, which may invalidate the pointer from getenv.
        savedEnv_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

    // The exit status is dropped, so callers that need to detect failure add 2>&1 and look at the
    // text.
    static std::string Run(const std::string& command)
    {
        std::string out;
        if (FILE* p = ::popen(command.c_str(), "r")) {
            char buf[4096];
            std::size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
                out.append(buf, n);
            ::pclose(p);
        }
        return out;
    }

    std::string dir_;
    pid_t pid_ = -1;
    // An empty optional means the variable was not set, which differs from set to an empty string.
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv_;
};

// A test with its own running cupsd; skipped where none can be started (no root, no CUPS).
class SpoolerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GoogleTest calls TearDown even after a skip or a failed start, so Stop has to cope with
        // a server that never ran.
        if (auto why = PrivateCupsd::Unavailable())
            GTEST_SKIP() << *why;
        std::string why;
        ASSERT_TRUE(cupsd_.Start(why)) << why;
    }
    void TearDown() override { cupsd_.Stop(); }

    PrivateCupsd cupsd_;
};
