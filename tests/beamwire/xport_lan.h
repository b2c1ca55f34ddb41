// A test LAN of simulated XPort modules for the discovery, address lookup and
// configuration tests. The console side is a namespace of its own joined to
// one or more LAN namespaces by veth pairs (segment k: the console is
// 10.77.k.1, modules answer from 10.77.k.2 and up); its loopback stays down,
// so every broadcast the library makes stays inside namespaces the test made.
// The test thread works inside the console namespace for the whole case, in a
// temporary working directory where DevRangeSetting.csv is written.
#pragma once

#include "beamwire.h"
#include "blocks.h"
#include "projsim/udp_responder.h"
#include "projsim/xport_module.h"
#include "support/netns.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace xportlan {

using projsim::Bytes;
using projsim::UdpProjector;
using projsim::UdpRequest;
using projsim::UdpResponder;
using projsim::XportModule;
using projsim::XportModules;

// Idle waits kept short: the library waits this long (searches twice as long).
constexpr int32_t kWait = 1;

inline const Bytes kF6 = {0x00, 0x00, 0x00, 0xF6};
inline const Bytes kSerh = {'S', 'E', 'R', 'H'};

inline std::string address(std::size_t segment, int host)
{
    return "10.77." + std::to_string(segment) + "." + std::to_string(host);
}

// MAC of the module at host of segment; byte 3 holds hex letters so the
// text shows case.
inline std::array<uint8_t, 6> macOf(std::size_t segment, int host)
{
    return {0x00, 0x20, 0x4A, 0xBC, static_cast<uint8_t>(segment), static_cast<uint8_t>(host)};
}

inline std::string macTextOf(std::size_t segment, int host)
{
    char text[18];
    const auto m = macOf(segment, host);
    std::snprintf(text, sizeof text, "%02x-%02x-%02x-%02x-%02x-%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
    return text;
}

// One simulated module: the projector's UDP face and its XPort behaviour.
struct Module {
    UdpProjector projector;
    XportModule xport;
};

inline Module module(std::size_t segment, int host)
{
    Module m;
    m.projector.address = address(segment, host);
    m.projector.newSystem = false;
    m.projector.mac = macOf(segment, host);
    return m;
}

class XportLanTest : public ::testing::Test {
protected:
    // Makes the LAN: segment k holds the module addresses of hosts[k].
    // Skips the case when namespaces cannot be made here.
    void makeLan(const std::vector<std::vector<int>>& hosts)
    {
        std::vector<testsupport::VethStar::Segment> segments;
        for (std::size_t k = 0; k < hosts.size(); ++k) {
            testsupport::VethStar::Segment segment{address(k, 1), {}};
            for (const int host : hosts[k])
                segment.fieldAddresses.push_back(address(k, host));
            segments.push_back(std::move(segment));
        }
        star_ = testsupport::VethStar::create(segments);
        if (!star_)
            GTEST_SKIP() << "cannot make the test LAN (needs root and /run/netns)";
        entry_ = std::make_unique<testsupport::NetnsEntry>(star_->host().path());
        ASSERT_TRUE(entry_->ok());
        // The guard of every case: the library sees only the test's own LANs.
        std::set<std::string> allowed = {"lo"};
        for (std::size_t k = 0; k < hosts.size(); ++k)
            allowed.insert(testsupport::VethStar::hostInterface(k));
        for (const std::string& name : testsupport::interfaceNames())
            ASSERT_TRUE(allowed.count(name)) << "unexpected interface " << name << ": not broadcasting";
        responders_.resize(hosts.size());
        modules_.resize(hosts.size());
    }

    // Starts the modules of one segment, in its namespace.
    void startModules(std::size_t segment, const std::vector<Module>& modules)
    {
        testsupport::NetnsEntry field(star_->field(segment).path());
        ASSERT_TRUE(field.ok());
        std::vector<UdpProjector> projectors;
        std::vector<XportModule> xports;
        for (const Module& m : modules) {
            projectors.push_back(m.projector);
            xports.push_back(m.xport);
        }
        modules_[segment] = std::make_unique<XportModules>(std::move(xports));
        responders_[segment] = std::make_unique<UdpResponder>(std::move(projectors));
        responders_[segment]->addHandler(modules_[segment]->handler());
        ASSERT_EQ(responders_[segment]->start(), "");
    }

    void SetUp() override
    {
        beamwire::resetBlocksForTesting();
        oldCwd_ = std::filesystem::current_path();
        char tmpl[] = "/tmp/bw-xport-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        std::filesystem::current_path(dir_);
    }

    void TearDown() override
    {
        for (auto& responder : responders_)
            responder.reset();
        entry_.reset();
        star_.reset();
        std::filesystem::current_path(oldCwd_);
        std::filesystem::remove_all(dir_);
        beamwire::resetBlocksForTesting();
    }

    // DevRangeSetting.csv as the console writes it: 16 lines, CR LF, the
    // given rows first and disabled blank rows after them.
    static void writeRanges(const std::vector<std::string>& rows)
    {
        std::ofstream out("DevRangeSetting.csv", std::ios::binary);
        for (std::size_t i = 0; i < 16; ++i)
            out << (i < rows.size() ? rows[i] : "0,,,,,") << "\r\n";
    }

    // The namespaces of the LAN, for a case that shapes them further.
    const testsupport::TestNetns& consoleNetns() const { return star_->host(); }
    const testsupport::TestNetns& fieldNetns(std::size_t segment) const { return star_->field(segment); }

    UdpResponder& responder(std::size_t segment) { return *responders_.at(segment); }
    XportModules& modules(std::size_t segment) { return *modules_.at(segment); }

    // The datagrams module i of a segment heard, by broadcast or directly.
    std::vector<Bytes> heard(std::size_t segment, std::size_t i, bool broadcast) const
    {
        std::vector<Bytes> out;
        for (const UdpRequest& r : responders_.at(segment)->requests())
            if (r.projector == i && r.broadcast == broadcast)
                out.push_back(r.bytes);
        return out;
    }

    // The same, once at least n datagrams have been heard there (or two
    // seconds have passed): the modules note a request on their own thread,
    // possibly after the library has moved on.
    std::vector<Bytes> heardAtLeast(std::size_t segment, std::size_t i, bool broadcast, std::size_t n) const
    {
        testsupport::waitUntil([&] { return heard(segment, i, broadcast).size() >= n; }, std::chrono::seconds(2));
        return heard(segment, i, broadcast);
    }

    // The device list as the console reads it back.
    static XportInfo deviceList()
    {
        XportInfo info{};
        getDataXportInfo(&info);
        return info;
    }

private:
    std::unique_ptr<testsupport::VethStar> star_;
    std::unique_ptr<testsupport::NetnsEntry> entry_;
    std::vector<std::unique_ptr<XportModules>> modules_;
    std::vector<std::unique_ptr<UdpResponder>> responders_;
    std::filesystem::path oldCwd_;
    std::filesystem::path dir_;
};

// A socket of the test's own, for the exported steps that take one.
class TestSocket {
public:
    TestSocket() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
    ~TestSocket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TestSocket(const TestSocket&) = delete;
    TestSocket& operator=(const TestSocket&) = delete;
    int fd() const { return fd_; }

    void send(const std::string& to, const Bytes& bytes) const
    {
        const sockaddr_in dest = destination(to);
        ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&dest), sizeof dest);
    }

    static sockaddr_in destination(const std::string& to)
    {
        sockaddr_in dest{};
        dest.sin_family = AF_INET;
        dest.sin_port = htons(30718);
        inet_pton(AF_INET, to.c_str(), &dest.sin_addr);
        return dest;
    }

private:
    int fd_;
};

} // namespace xportlan
