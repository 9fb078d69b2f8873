/*
 * Joins the emulated serial card to a terminal device through one block: in each pass the card
 * exchanges with it first, then the bridge does, and what goes out is also logged.
 */
#include "headless/serial_line.h"

#include <cerrno>
#include <cstring>

#include "cards/serial.h"
#include "core/Machine.h"

namespace lumidrax {

std::string SerialLine::Open(const std::string& device, const std::string& logFile) {
    if (!device.empty()) {
        const std::string message = port_.Open(device);
        if (!message.empty()) return message;
        if (!port_.IsOpen()) return "cannot open " + device + ": " + std::strerror(errno);
    }
    if (!logFile.empty() && !log_.Open(logFile, "wb")) return "cannot write " + logFile;
    return "";
}

void SerialLine::Pass(Machine& m) {
    const auto pump = m.Serial().Exchange(block_);
    if (pump.overlong) m.Serial().OverlongMessage();
    const orvel::BridgeResult bridge = orvel::BridgeExchange(port_, block_);
    // Logged before the send, so the log does not depend on its outcome.
    Log(bridge.sent);
    orvel::BridgeSend(port_, bridge);
}

bool SerialLine::Finish(Machine& m) {
    // Bytes still queued missed the last pass; they go to the log only.
    Log({m.Serial().TxQueue.begin(), m.Serial().TxQueue.end()});
    port_.Close();
    return log_.Close();  // false when any write of the log failed
}

void SerialLine::Log(const std::vector<uint8_t>& bytes) {
    if (log_.IsOpen() && !bytes.empty()) log_.Append(bytes.data(), bytes.size());
}

}  // namespace lumidrax
