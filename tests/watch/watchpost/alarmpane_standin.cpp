// Stands in for Alarmpane in the watch tests. Records how it was started and
// what its list file held in standin-<pid>.log in its working directory, then
// stays open like the real dialog until it is ended; with a file
// "standin-exit" in that directory it ends at once instead.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    std::string record = "args";
    for (int i = 1; i < argc; ++i)
        record += std::string(" [") + argv[i] + "]";
    record += "\n";
    if (argc > 1) {
        std::ifstream in(argv[1], std::ios::binary);
        record.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    {
        std::ofstream out("standin-" + std::to_string(::getpid()) + ".tmp", std::ios::binary);
        out << record;
    }
    // Appears whole or not at all.
    std::rename(("standin-" + std::to_string(::getpid()) + ".tmp").c_str(),
                ("standin-" + std::to_string(::getpid()) + ".log").c_str());
    if (::access("standin-exit", F_OK) == 0)
        return 0;
    for (;;)
        ::pause();
}
