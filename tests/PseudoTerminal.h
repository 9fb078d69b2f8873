// A pseudo-terminal pair for the serial tests: the program under test opens
// the slave as its serial port; the master is the far end of the line.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lumidrax {

class PseudoTerminal {
   public:
    PseudoTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
            const char* slave = ::ptsname(master_);
            if (slave && ::access(slave, F_OK) == 0) slave_ = slave;
        }
        if (master_ >= 0) ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal() {
        if (heldSlave_ >= 0) ::close(heldSlave_);
        if (master_ >= 0) ::close(master_);
    }
    // Keeps the slave open and raw between the programs that use it, so
    // what the far end sends before a program opens the line waits there
    // unechoed, and what a program sent stays readable after it ended.
    void HoldSlaveRaw() {
        heldSlave_ = ::open(slave_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(heldSlave_, 0);
        termios raw{};
        ASSERT_EQ(::tcgetattr(heldSlave_, &raw), 0);
        ::cfmakeraw(&raw);
        ASSERT_EQ(::tcsetattr(heldSlave_, TCSANOW, &raw), 0);
    }
    const std::string& Slave() const { return slave_; }
    void Send(const std::vector<uint8_t>& bytes) const {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // What the far end receives within a second, up to `count` bytes.
    std::vector<uint8_t> Receive(size_t count) const {
        std::vector<uint8_t> got;
        for (int waits = 0; got.size() < count && waits < 100; ++waits) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            uint8_t buffer[256];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }

    // What the far end holds already, without waiting.
    std::vector<uint8_t> Received() const {
        std::vector<uint8_t> got;
        uint8_t buffer[256];
        for (ssize_t n; (n = ::read(master_, buffer, sizeof buffer)) > 0;) got.insert(got.end(), buffer, buffer + n);
        return got;
    }

   private:
    int master_ = -1, heldSlave_ = -1;
    std::string slave_;
};

// A machine without pseudo-terminals (a chroot without /dev/pts) cannot
// stand in a line for the serial port: such a test is skipped, not failed.
#define SKIP_WITHOUT_PSEUDO_TERMINAL(line) \
    if ((line).Slave().empty()) GTEST_SKIP() << "this machine offers no pseudo-terminals"

}  // namespace lumidrax
