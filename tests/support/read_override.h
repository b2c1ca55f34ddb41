// Permission bits that hold for the test as they do for an operator's account.
// The suite runs as root, and root reads any file whatever its mode; for the
// helper's lifetime the calling thread gives up the capabilities with which
// root passes the bits (capabilities belong to a thread), so a file of mode
// 000 cannot be opened. Threads it starts meanwhile start without them too.
// At the end the thread takes back what it had. Without root it changes
// nothing: the bits hold already.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

class WithoutReadOverride {
public:
    WithoutReadOverride()
    {
        saved_ = ::syscall(SYS_capget, &header_, data_) == 0;
        if (!saved_)
            return;
        __user_cap_data_struct without[2] = {data_[0], data_[1]};
        for (const unsigned cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            without[cap / 32].effective &= ~(1u << (cap % 32));
        ::syscall(SYS_capset, &header_, without);
    }
    ~WithoutReadOverride()
    {
        if (saved_)
            ::syscall(SYS_capset, &header_, data_);
    }
    WithoutReadOverride(const WithoutReadOverride&) = delete;
    WithoutReadOverride& operator=(const WithoutReadOverride&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data_[2]{};
    bool saved_ = false;
};

} // namespace testsupport
