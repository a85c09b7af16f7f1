// Disk faults a test can put on a folder and lift again: a disk that is full (a file-size limit
// on this process, with SIGXFSZ ignored so that a write fails instead of ending it) and a folder
// that refuses writes (read-only for a user, immutable for root, who ignores permissions).
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace orvanel {

class DiskFault {
  public:
    virtual ~DiskFault() = default;
    // Whether the fault holds: a file written in the folder fails.
    virtual bool holds() const = 0;
    virtual void lift() = 0;
};

class FullDisk : public DiskFault {
  public:
    // Smaller than any dossier.
    static constexpr rlim_t room = 64;

    explicit FullDisk(std::filesystem::path folder) : folder_(std::move(folder)) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = room;
        active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FullDisk() override { lift(); }

    bool holds() const override {
        std::ofstream probe(folder_ / "probe", std::ios::binary);
        probe << std::string(2 * room, 'x') << std::flush;
        bool failed = !probe;
        std::filesystem::remove(folder_ / "probe");
        return active_ && failed;
    }
    void lift() override {
        if (active_) {
            setrlimit(RLIMIT_FSIZE, &saved_);
            signal(SIGXFSZ, oldHandler_);
            active_ = false;
        }
    }

  private:
    std::filesystem::path folder_;
    rlimit saved_{};
    sighandler_t oldHandler_ = SIG_DFL;
    bool active_ = false;
};

class ReadOnlyFolder : public DiskFault {
  public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        if (geteuid() == 0) {
            immutable_ = setImmutable(true);
        } else {
            active_ = chmod(folder_.c_str(), 0555) == 0;
        }
    }
    ~ReadOnlyFolder() override { lift(); }

    bool holds() const override {
        int probe = open((folder_ / "probe").c_str(), O_WRONLY | O_CREAT, 0644);
        if (probe < 0) {
            return true;
        }
        close(probe);
        unlink((folder_ / "probe").c_str());
        return false;
    }
    void lift() override {
        if (immutable_) {
            setImmutable(false);
            immutable_ = false;
        }
        if (active_) {
            chmod(folder_.c_str(), 0755);
            active_ = false;
        }
    }

  private:
    bool setImmutable(bool on) {
        int folder = open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        if (folder < 0) {
            return false;
        }
        int flags = 0;
        bool done = ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ioctl(folder, FS_IOC_SETFLAGS, &flags) == 0;
        close(folder);
        return done;
    }

    std::filesystem::path folder_;
    bool immutable_ = false;
    bool active_ = false;
};

enum class FaultKind { fullDisk, readOnlyFolder };

inline std::unique_ptr<DiskFault> makeFault(FaultKind kind, const std::filesystem::path& folder) {
    if (kind == FaultKind::fullDisk) {
        return std::make_unique<FullDisk>(folder);
    }
    return std::make_unique<ReadOnlyFolder>(folder);
}

}  // namespace orvanel
