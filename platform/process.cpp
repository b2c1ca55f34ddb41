#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

extern char** environ;

namespace platform {
namespace {

constexpr std::size_t kCommLength = 15; // TASK_COMM_LEN less its terminator

std::string readFirstLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The state letter of /proc/<pid>/stat: it follows the last ')' because the
// process name in parentheses may itself hold ')' and blanks.
char processState(const std::filesystem::path& procDir)
{
    std::string stat;
    try {
        // A process that ends while its file is read makes the read fail
        // (ESRCH), which the stream buffer's iterator throws.
        std::ifstream in(procDir / "stat");
        stat.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return '?'; // gone: no state, so it counts as no process of that name
    }
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size())
        return '?';
    return stat[close + 2];
}

std::optional<std::string> executableName(const std::filesystem::path& procDir)
{
    std::error_code error;
    const auto target = std::filesystem::read_symlink(procDir / "exe", error);
    if (error)
        return std::nullopt;
    std::string name = target.filename().string();
    // A program file replaced while it runs still names the process.
    constexpr std::string_view kDeleted = " (deleted)";
    if (name.size() > kDeleted.size() && name.ends_with(kDeleted))
        name.resize(name.size() - kDeleted.size());
    return name;
}

int openPidfd(pid_t pid)
{
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }
#else
    (void)pid;
#endif
    return -1;
}

} // namespace

std::vector<pid_t> findProcessesByName(std::string_view name)
{
    std::vector<pid_t> found;
    if (name.empty())
        return found;
    const std::string_view commName = name.substr(0, kCommLength);
    std::error_code error;
    std::filesystem::directory_iterator it("/proc", error);
    if (error)
        return found;
    // Increment with an error code: a process directory that vanishes while
    // the list is read must end the scan, not throw.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const auto& entry = *it;
        const std::string pidText = entry.path().filename().string();
        if (pidText.empty() || pidText.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const auto exe = executableName(entry.path());
        const std::string comm = readFirstLine(entry.path() / "comm");
        // The process name is the program file's name cut to 15 bytes, unless
        // the program is a script (exe is its interpreter) or renamed itself.
        // Where it merely repeats the file name, the full file name decides.
        const bool commFromExe = exe && std::string_view(*exe).substr(0, kCommLength) == comm;
        const bool matches = exe && *exe == name ? true : !commFromExe && comm == commName;
        if (!matches)
            continue;
        if (processState(entry.path()) == 'Z' || processState(entry.path()) == '?')
            continue; // a zombie, or gone meanwhile
        pid_t pid = 0;
        const auto [end, parseError] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
        if (parseError == std::errc() && end == pidText.data() + pidText.size())
            found.push_back(pid);
    }
    return found;
}

std::optional<Process> Process::start(const std::filesystem::path& program, const std::vector<std::string>& args,
                                      const StartOptions& options)
{
    std::vector<std::string> argvText;
    argvText.push_back(program.filename().string());
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvText)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.nullStdio) {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    if (options.workingDirectory)
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory->c_str());

    // The child starts with default signal handling and nothing blocked,
    // whatever the starter had set for itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return std::nullopt;
    // The child cannot be reaped by anyone but us before we wait for it, so
    // its pid stays ours until then and the pidfd names exactly this process.
    return Process(pid, openPidfd(pid));
}

Process::Process(Process&& other) noexcept
    : pid_(other.pid_), pidfd_(std::move(other.pidfd_)), reaped_(other.reaped_), exitCode_(other.exitCode_)
{
    other.pid_ = -1;
    other.reaped_ = true;
}

Process& Process::operator=(Process&& other) noexcept
{
    if (this != &other) {
        pid_ = other.pid_;
        pidfd_ = std::move(other.pidfd_);
        reaped_ = other.reaped_;
        exitCode_ = other.exitCode_;
        other.pid_ = -1;
        other.reaped_ = true;
    }
    return *this;
}

namespace {
int decodeStatus(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}
} // namespace

bool Process::running()
{
    if (reaped_ || pid_ <= 0)
        return false;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == 0)
        return true;
    reaped_ = true;
    if (r == pid_)
        exitCode_ = decodeStatus(status);
    return false; // reaped now, or reaped by someone else (ECHILD)
}

bool Process::terminate(int signal)
{
    if (reaped_ || pid_ <= 0)
        return false;
#ifdef SYS_pidfd_send_signal
    if (pidfd_.valid())
        return ::syscall(SYS_pidfd_send_signal, pidfd_.get(), signal, nullptr, 0) == 0;
#endif
    return ::kill(pid_, signal) == 0;
}

std::optional<int> Process::wait()
{
    if (reaped_ || pid_ <= 0)
        return exitCode_;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid_, &status, 0);
    } while (r < 0 && errno == EINTR);
    reaped_ = true;
    if (r == pid_)
        exitCode_ = decodeStatus(status);
    return exitCode_;
}

std::filesystem::path ownProgramFolder()
{
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::filesystem::current_path(error);
    return self.parent_path();
}

} // namespace platform
