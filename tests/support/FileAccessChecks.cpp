// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileAccessChecks.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace plimtok::test {

namespace {

// Clears the two permission override bits from the process's effective capabilities on
// construction and puts the saved words back on destruction, reading the current sets before each
// write so that the permitted and inheritable sets pass through unchanged.
struct Capabilities {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};

    bool get() { return syscall(SYS_capget, &header, data) == 0; }
    bool set() { return syscall(SYS_capset, &header, data) == 0; }
};

constexpr unsigned Overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

} // namespace

FileAccessChecks::FileAccessChecks() {
    Capabilities caps;
    if (!caps.get()) {
        // With no sets to look at, the effective user id decides: root counts as not enforced.
        enforced_ = geteuid() != 0;
        return;
    }
    if ((caps.data[0].effective & Overrides) == 0)
        return;
    effective_[0] = caps.data[0].effective;
    effective_[1] = caps.data[1].effective;
    // The permitted set keeps both bits, and that is what lets the destructor raise them again.
    caps.data[0].effective &= ~Overrides;
    dropped_ = caps.set();
    enforced_ = dropped_;
}

FileAccessChecks::~FileAccessChecks() {
    if (!dropped_)
        return;
    Capabilities caps;
    if (!caps.get())
        return;
    caps.data[0].effective = effective_[0];
    caps.data[1].effective = effective_[1];
    caps.set();
}

} // namespace plimtok::test
