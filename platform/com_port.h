// The PC's serial port for ORVELserial and lumidrax-headless --serial: a
// serial device (ORVELserial's setting, by default /dev/ttyS0, the first
// serial port as "COM1:" is on Windows) opened for reading and writing, not
// shared, raw, at "115200,n,8,1".  Reads never wait; a write waits for the
// device up to 10 ms plus 1 ms per byte.
#pragma once

#include <termios.h>

#include <cstdint>
#include <optional>
#include <string>

#include "cards/serial_bridge.h"

namespace lumidrax::orvel {

constexpr const char* kDefaultDevice = "/dev/ttyS0";
constexpr const char* kLineSettings = "115200,n,8,1";

// The line settings text "BAUD,PARITY,DATA,STOP" applied to raw terminal
// settings; nothing for a text that is not one (parity n, e, o; 5..8 data
// bits; 1 or 2 stop bits; a standard baud rate).
std::optional<termios> BuildLineSettings(const std::string& text, const termios& current);

class ComPort : public SerialPortIo {
   public:
    ComPort() = default;
    ~ComPort() override { Close(); }
    ComPort(const ComPort&) = delete;
    ComPort& operator=(const ComPort&) = delete;

    // Opens and sets up the device.  A device that cannot be opened leaves
    // no port and no message; a set-up that fails closes it again and
    // returns the message to show.  "" otherwise.
    std::string Open(const std::string& device);
    bool IsOpen() const { return fd_ >= 0; }
    void Close();

    int ReadSome(uint8_t* buffer, int size) override;
    int WriteSome(const uint8_t* bytes, int size) override;
    void Flush() override;

   private:
    int fd_ = -1;
};

}  // namespace lumidrax::orvel
