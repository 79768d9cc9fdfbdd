#pragma once

#include <filesystem>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace torvane::testing {

// Makes a folder read-only (or gives it other owner permissions) for as long as it lives. The
// superuser ignores folder permissions, so for it the override capabilities are dropped from the
// calling thread meanwhile (both come back from the permitted set afterwards).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder,
                            std::filesystem::perms permissions = std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::owner_exec)
        : folder_(std::move(folder)) {
        std::filesystem::permissions(folder_, permissions);
        if (::geteuid() == 0 && capabilities(SYS_capget)) {
            saved_[0] = caps_[0];
            caps_[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH);
            dropped_ = capabilities(SYS_capset);
        }
    }
    ~ReadOnlyFolder() {
        if (dropped_) {
            caps_[0] = saved_[0];
            capabilities(SYS_capset);
        }
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    bool capabilities(long call) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(call, &header, caps_) == 0;
    }

    std::filesystem::path folder_;
    __user_cap_data_struct caps_[2]{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

} // namespace torvane::testing
