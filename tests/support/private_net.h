// Runs a piece of a test inside a network namespace of its own, so it may add
// interfaces and routes without touching anything another test can see.
//
// The namespace belongs to one thread only (unshare(CLONE_NEWNET) acts on the
// calling thread); programs that thread starts (ip) inherit it. Needs root (or
// CAP_SYS_ADMIN in the current user namespace); tests skip when unshare fails.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

// Runs a program with an argument list (no shell); returns its exit code, or -1.
inline int runProgram(const std::vector<std::string>& args, bool quiet = true)
{
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

inline int ip(std::initializer_list<std::string> args)
{
    std::vector<std::string> all{"ip"};
    all.insert(all.end(), args);
    return runProgram(all);
}

// Gives this namespace a subnet where nothing ever answers: a veth pair whose
// near end owns `cidr` (e.g. "10.77.0.1/24") and sends without ARP, so frames
// to every other address of the subnet leave at once and the far end, which
// has no address, drops them. (No dummy interface: the module may be missing.)
inline bool addSilentNetwork(const std::string& name, const std::string& cidr)
{
    const std::string peer = name + "p";
    return ip({"link", "add", name, "type", "veth", "peer", "name", peer}) == 0 &&
           ip({"addr", "add", cidr, "dev", name}) == 0 && ip({"link", "set", name, "arp", "off"}) == 0 &&
           ip({"link", "set", peer, "up"}) == 0 && ip({"link", "set", name, "up"}) == 0;
}

// Runs `body` on a thread inside a fresh network namespace with loopback up.
// Returns false (body not run) when the namespace cannot be made.
inline bool runInPrivateNetwork(const std::function<void()>& body)
{
    bool made = false;
    std::thread worker([&] {
        if (unshare(CLONE_NEWNET) != 0)
            return;
        if (ip({"link", "set", "lo", "up"}) != 0)
            return;
        made = true;
        body();
    });
    worker.join();
    return made;
}

} // namespace testsupport
