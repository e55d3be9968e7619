#pragma once
// A file's permissions bind this thread, for as long as the object lives, as they
// bind any other user: root's power to read and write past them (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH) is set aside, and given back afterwards. A test of a file the
// program cannot read or write then sees the same under root as under another user.
// It takes nothing from a user who does not have that power. A thread started
// meanwhile keeps the power set aside, as it would run under any other user.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <initializer_list>

class FilePermissionsHold {
public:
    FilePermissionsHold()
    {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct held[_LINUX_CAPABILITY_U32S_3];
        for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i)
            held[i] = m_saved[i];
        for (const int power : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            held[CAP_TO_INDEX(power)].effective &= ~CAP_TO_MASK(power);
        m_active = ::syscall(SYS_capset, &m_header, held) == 0;
    }
    ~FilePermissionsHold()
    {
        if (m_active)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    FilePermissionsHold(const FilePermissionsHold&) = delete;
    FilePermissionsHold& operator=(const FilePermissionsHold&) = delete;

    // Whether the permissions now bind this thread.
    bool active() const { return m_active; }

private:
    __user_cap_header_struct m_header {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[_LINUX_CAPABILITY_U32S_3] {};
    bool m_active = false;
};
