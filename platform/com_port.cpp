/*
 * Opens a serial device raw and non-blocking and moves bytes through it. Open has
 * BuildLineSettings turn the settings text into a termios based on the port's current one, applies
 * it, and stores the descriptor in fd_ only once that has worked. After that ReadSome takes what
 * is waiting, WriteSome waits for a bounded time and Flush waits until the output is sent. While
 * fd_ is negative these three do nothing.
 */
#include "platform/com_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <sstream>

namespace lumidrax::orvel {

namespace {

constexpr int kWriteTimeoutMs = 10, kWriteTimeoutPerByteMs = 1;

struct Baud {
    int rate;
    speed_t code;
};
constexpr Baud kBauds[] = {{110, B110},     {300, B300},     {600, B600},       {1200, B1200},
                           {2400, B2400},   {4800, B4800},   {9600, B9600},     {19200, B19200},
                           {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400}};

std::string Failure(const std::string& what, int error) { return what + " Error: " + std::to_string(error); }

}  // namespace

// Expects rate, parity, data bits and stop bits, as in "9600,n,8,1". Spaces between the parts are
// accepted, but anything after the stop bits, a rate not in kBauds or an unknown parity letter
// gives nullopt. The port itself is not touched here.
std::optional<termios> BuildLineSettings(const std::string& text, const termios& current) {
    std::istringstream in(text);
    int rate = 0, dataBits = 0, stopBits = 0;
    char parity = 0, comma1 = 0, comma2 = 0, comma3 = 0;
    if (!(in >> rate >> comma1 >> parity >> comma2 >> dataBits >> comma3 >> stopBits) || comma1 != ',' ||
        comma2 != ',' || comma3 != ',' || !(in >> std::ws).eof())
        return std::nullopt;
    termios t = current;
    ::cfmakeraw(&t);
    const Baud* baud = nullptr;
    for (const Baud& b : kBauds)
        if (b.rate == rate) baud = &b;
    if (!baud || dataBits < 5 || dataBits > 8 || (stopBits != 1 && stopBits != 2)) return std::nullopt;
    ::cfsetispeed(&t, baud->code);
    ::cfsetospeed(&t, baud->code);
    // Clears what an earlier user of the port may have left set, such as two stop bits or hardware
    // flow control, because the code below only adds bits.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    // CLOCAL ignores the modem control lines; without CREAD nothing would be received.
    t.c_cflag |= CLOCAL | CREAD;
    constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag |= kSizes[dataBits - 5];
    if (stopBits == 2) t.c_cflag |= CSTOPB;
    switch (parity) {
        case 'n':
        case 'N': break;
        case 'e':
        case 'E': t.c_cflag |= PARENB; break;
        case 'o':
        case 'O': t.c_cflag |= PARENB | PARODD; break;
        default: return std::nullopt;
    }
    t.c_cc[VMIN] = 0;  // reads return what is there
    t.c_cc[VTIME] = 0;
    return t;
}

std::string ComPort::Open(const std::string& device) {
    Close();
    // No controlling terminal, so the device can never signal this program.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // An empty result does not prove the port is open: a device that cannot be opened gives it
    // too, with fd_ left negative.
    if (fd < 0) return "";
    termios current{};
    std::string message;
    if (::tcgetattr(fd, &current) != 0) {
        message = Failure("Unable to set timeouts for port " + device, errno);
    } else if (const auto settings = BuildLineSettings(kLineSettings, current); !settings) {
        message = Failure(std::string("Unable to build Comm DCB ") + kLineSettings, EINVAL);
    } else if (::tcsetattr(fd, TCSANOW, &*settings) != 0) {
        message = Failure(std::string("Unable to set Comm DCB ") + kLineSettings, errno);
    }
    // The three failures above meet here so that the descriptor is closed on each of them.
    if (!message.empty()) {
        ::close(fd);
        return message;
    }
    ::ioctl(fd, TIOCEXCL);  // not shared: no other program opens it meanwhile
    fd_ = fd;
    return "";
}

void ComPort::Close() {
    if (fd_ < 0) return;
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

int ComPort::ReadSome(uint8_t* buffer, int size) {
    if (fd_ < 0) return 0;
    const ssize_t got = ::read(fd_, buffer, static_cast<size_t>(size));
    // Nothing waiting, end of file and a read error all come back as 0.
    return got > 0 ? static_cast<int>(got) : 0;
}

int ComPort::WriteSome(const uint8_t* bytes, int size) {
    if (fd_ < 0) return 0;
    using Clock = std::chrono::steady_clock;
    // The time allowed grows with the size: 100 bytes get 10 + 100 = 110 ms for the whole call.
    const auto deadline =
        Clock::now() + std::chrono::milliseconds(kWriteTimeoutMs + kWriteTimeoutPerByteMs * size);
    int written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd_, bytes + written, static_cast<size_t>(size - written));
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        // A full output buffer or an interrupted call is worth another try; other errors end the
        // loop.
        if (n < 0 && errno != EAGAIN && errno != EINTR) break;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left));
    }
    // This can be less than size after a timeout or an error, so the caller has to look at the
    // count.
    return written;
}

void ComPort::Flush() {
    if (fd_ >= 0) ::tcdrain(fd_);
}

}  // namespace lumidrax::orvel
