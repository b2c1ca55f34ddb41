// What the window pictures share: the arguments, a scratch working directory
// for the data files a window reads, permission bits that hold as for an
// operator, and the grab of the shown window.
#pragma once

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace shot {

// LANG (0 Japanese, 1 English) and the picture's absolute path; false after
// the usage line.
inline bool readArgs(int argc, char* argv[], const char* program, int& lang, std::string& out)
{
    if (argc != 3) {
        std::cerr << "usage: " << program << " LANG OUT.png\n";
        return false;
    }
    lang = std::atoi(argv[1]);
    out = std::filesystem::absolute(argv[2]).string();
    return true;
}

// The same for a program that shows one of several boxes: LANG, the box
// (one of `boxes`, "a|b") and the picture's absolute path.
inline bool readArgs(int argc, char* argv[], const char* program, const char* boxes, int& lang, std::string& box,
                     std::string& out)
{
    if (argc != 4) {
        std::cerr << "usage: " << program << " LANG " << boxes << " OUT.png\n";
        return false;
    }
    lang = std::atoi(argv[1]);
    box = argv[2];
    out = std::filesystem::absolute(argv[3]).string();
    return true;
}

// Root reads any file whatever its mode: the calling thread gives that up
// (capabilities belong to a thread, and threads it starts later inherit the
// loss), so a file's permission bits hold for it as for an operator's
// account.
inline void dropReadOverride()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    for (const unsigned cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        data[cap / 32].effective &= ~(1u << (cap % 32));
    ::syscall(SYS_capset, &header, data);
}

// A fresh working directory for the run, removed at the end.
class ScratchDir {
public:
    ScratchDir()
    {
        char tmpl[] = "/tmp/window_shot_XXXXXX";
        if (mkdtemp(tmpl)) {
            dir_ = tmpl;
            std::filesystem::current_path(dir_);
        }
    }
    ~ScratchDir()
    {
        if (dir_.empty())
            return;
        std::filesystem::current_path("/");
        std::filesystem::remove_all(dir_);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    bool ok() const { return !dir_.empty(); }

private:
    std::filesystem::path dir_;
};

// Runs the event loop until the shown window has settled, saves its picture
// and prints the path. 0 when saved.
inline int grabWhenSettled(QWidget& window, const std::string& out)
{
    int status = 1;
    QTimer::singleShot(800, &window, [&] {
        status = window.grab().save(QString::fromStdString(out)) ? 0 : 1;
        QApplication::quit();
    });
    QApplication::exec();
    if (status == 0)
        std::cout << out << '\n';
    return status;
}

} // namespace shot
