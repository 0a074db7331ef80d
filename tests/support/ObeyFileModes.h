#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

// While alive, the calling thread obeys file modes even as root (as tests run
// in CI): the capabilities that pass them, CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH, leave its effective set and come back at the end. So a
// folder of mode 0000 refuses this thread as it refuses any user.
class ObeyFileModes
{
public:
    ObeyFileModes()
    {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[_LINUX_CAPABILITY_U32S_3];
        std::memcpy(lowered, m_saved, sizeof lowered);
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~ObeyFileModes()
    {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    ObeyFileModes(const ObeyFileModes &) = delete;
    ObeyFileModes &operator=(const ObeyFileModes &) = delete;

    // False when the thread's capabilities could not be read or set.
    bool active() const { return m_lowered || m_saved[0].effective == 0; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[_LINUX_CAPABILITY_U32S_3]{};
    bool m_lowered = false;
};
