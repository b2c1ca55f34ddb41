// Network namespaces for tests that broadcast or need a LAN. Every namespace
// here is made fresh by the test, so a broadcast can only reach the
// interfaces the test itself created, never a real network.
//
// Needs root (or a user namespace that maps it) and a writable /run/netns, as
// the test command provides; a test that cannot have them skips.
#pragma once

#include "support/wait_until.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

inline bool runQuiet(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Names of the interfaces the calling thread sees (up or down).
inline std::set<std::string> interfaceNames()
{
    std::set<std::string> names;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return names;
    for (const ifaddrs* it = list; it; it = it->ifa_next)
        names.insert(it->ifa_name);
    freeifaddrs(list);
    return names;
}

// Moves the calling thread into a network namespace until it goes out of
// scope. Sockets made meanwhile stay in that namespace.
class NetnsEntry {
public:
    explicit NetnsEntry(const std::string& path)
    {
        saved_ = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        const int target = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        entered_ = saved_ >= 0 && target >= 0 && ::setns(target, CLONE_NEWNET) == 0;
        if (target >= 0)
            ::close(target);
    }
    ~NetnsEntry()
    {
        if (entered_ && ::setns(saved_, CLONE_NEWNET) != 0)
            std::abort(); // a test thread left in a foreign namespace would mislead every later test
        if (saved_ >= 0)
            ::close(saved_);
    }
    NetnsEntry(const NetnsEntry&) = delete;
    NetnsEntry& operator=(const NetnsEntry&) = delete;
    bool ok() const { return entered_; }

private:
    int saved_ = -1;
    bool entered_ = false;
};

// A named network namespace made for one test and removed afterwards. It
// starts with only its loopback interface, down.
class TestNetns {
public:
    static std::unique_ptr<TestNetns> create()
    {
        static std::atomic<int> counter{0};
        std::string name = "bwt" + std::to_string(::getpid()) + "x" + std::to_string(counter++);
        if (!runQuiet("ip netns add " + name))
            return nullptr;
        return std::unique_ptr<TestNetns>(new TestNetns(std::move(name)));
    }
    ~TestNetns() { runQuiet("ip netns del " + name_); }
    TestNetns(const TestNetns&) = delete;
    TestNetns& operator=(const TestNetns&) = delete;

    const std::string& name() const { return name_; }
    std::string path() const { return "/run/netns/" + name_; }
    // Runs `ip <args>` inside the namespace.
    bool ip(const std::string& args) const { return runQuiet("ip -n " + name_ + " " + args); }
    // Sets one kernel setting of the namespace ("net.ipv4.icmp_echo_ignore_all=1").
    bool sysctl(const std::string& setting) const
    {
        return runQuiet("ip netns exec " + name_ + " sysctl -qw " + setting);
    }

    // Waits up to three seconds until the interface's state is UP.
    bool waitOperUp(const std::string& interface) const
    {
        return waitUntil(
            [&] { return runQuiet("ip -n " + name_ + " -o link show " + interface + " | grep -q 'state UP'"); },
            std::chrono::seconds(3), std::chrono::milliseconds(20));
    }

private:
    explicit TestNetns(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

// Joins two namespaces by a veth pair: hostInterface in `host` holding
// hostAddress, fieldInterface in `field` holding every address of
// fieldAddresses (added in one batch, so hundreds cost no more than a few),
// both up and with the field's loopback up. Waits until the kernel has
// marked both ends up: traffic flows only from then on.
inline bool joinByVeth(const TestNetns& host, const TestNetns& field, const std::string& hostInterface,
                       const std::string& fieldInterface, const std::string& hostAddress,
                       const std::vector<std::string>& fieldAddresses, int prefix)
{
    const std::string suffix = "/" + std::to_string(prefix);
    bool ok =
        host.ip("link add " + hostInterface + " type veth peer name " + fieldInterface + " netns " + field.name()) &&
        host.ip("addr add " + hostAddress + suffix + " dev " + hostInterface) &&
        host.ip("link set " + hostInterface + " up") && field.ip("link set lo up");
    if (ok && !fieldAddresses.empty()) {
        std::string batch;
        for (const std::string& address : fieldAddresses)
            batch += "addr add " + address + suffix + " dev " + fieldInterface + "\\n";
        ok = runQuiet("printf '" + batch + "' | ip -n " + field.name() + " -batch -");
    }
    ok = ok && field.ip("link set " + fieldInterface + " up");
    return ok && host.waitOperUp(hostInterface) && field.waitOperUp(fieldInterface);
}

// Two fresh namespaces joined by a veth pair: "host" (the console's side,
// address hostAddress on interface lanHost, loopback down so the LAN is its
// only interface) and "field" (the projectors' side, holding every address of
// fieldAddresses on interface lanField).
class VethLan {
public:
    static std::unique_ptr<VethLan> create(const std::string& hostAddress,
                                           const std::vector<std::string>& fieldAddresses, int prefix = 24)
    {
        auto lan = std::unique_ptr<VethLan>(new VethLan);
        lan->host_ = TestNetns::create();
        lan->field_ = TestNetns::create();
        if (!lan->host_ || !lan->field_)
            return nullptr;
        if (!joinByVeth(*lan->host_, *lan->field_, "lanHost", "lanField", hostAddress, fieldAddresses, prefix))
            return nullptr;
        return lan;
    }

    const TestNetns& host() const { return *host_; }
    const TestNetns& field() const { return *field_; }

private:
    VethLan() = default;
    std::unique_ptr<TestNetns> host_;
    std::unique_ptr<TestNetns> field_;
};

// One console namespace joined to several separate LANs, one veth pair each:
// the console's interface "lanK" holds segment K's hostAddress, and field
// namespace K holds the segment's fieldAddresses on its "lanField". The
// console's loopback stays down, so the LANs are its only interfaces and
// every broadcast it makes stays inside namespaces the test made.
class VethStar {
public:
    struct Segment {
        std::string hostAddress;
        std::vector<std::string> fieldAddresses;
    };

    static std::unique_ptr<VethStar> create(const std::vector<Segment>& segments, int prefix = 24)
    {
        auto star = std::unique_ptr<VethStar>(new VethStar);
        star->host_ = TestNetns::create();
        if (!star->host_)
            return nullptr;
        for (std::size_t k = 0; k < segments.size(); ++k) {
            auto field = TestNetns::create();
            if (!field || !joinByVeth(*star->host_, *field, hostInterface(k), "lanField", segments[k].hostAddress,
                                      segments[k].fieldAddresses, prefix))
                return nullptr;
            star->fields_.push_back(std::move(field));
        }
        return star;
    }

    static std::string hostInterface(std::size_t k) { return "lan" + std::to_string(k); }

    const TestNetns& host() const { return *host_; }
    const TestNetns& field(std::size_t k) const { return *fields_.at(k); }
    std::size_t size() const { return fields_.size(); }

private:
    VethStar() = default;
    std::unique_ptr<TestNetns> host_;
    std::vector<std::unique_ptr<TestNetns>> fields_;
};

} // namespace testsupport
