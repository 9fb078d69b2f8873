// One input of each fuzzing target of the programs' other readers: the
// runner's command line, ORVELserial's pass over the serial block, and
// tonkavu's sound blocks through the effects chain.  The libFuzzer targets
// (fuzz/*_fuzz.cpp) and the replay of tests/fuzz_corpus/ run this code.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cards/serial_bridge.h"
#include "companions/sound/SoundFeed.h"
#include "headless/options.h"
#include "ipc/MMapper.h"

namespace lumidrax {

// The input's NUL-separated pieces are the arguments after the program's
// name ("--help", which prints and ends the program, is left out).  A
// command line that parses leaves every number inside its option's range.
inline bool OptionsInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"lumidrax-headless"};
    for (size_t at = 0; at <= size;) {
        const auto* nul = static_cast<const uint8_t*>(std::memchr(data + at, 0, size - at));
        const size_t end = nul ? size_t(nul - data) : size;
        args.emplace_back(reinterpret_cast<const char*>(data + at), end - at);
        at = end + 1;
    }
    if (std::find(args.begin(), args.end(), "--help") != args.end()) return true;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The usage a bad line prints is not wanted a million times over.
    std::fflush(stderr);
    const int savedStderr = ::dup(2), devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, 2);
    RunnerOptions o;
    const bool parsed = ParseArguments(static_cast<int>(args.size()), argv.data(), o);
    std::fflush(stderr);
    ::dup2(savedStderr, 2);
    ::close(savedStderr);
    ::close(devNull);
    if (!parsed) return true;

    auto inside = [](int64_t v, int64_t low, int64_t high) { return v >= low && v <= high; };
    if (o.frames && !inside(*o.frames, 0, 1'000'000'000'000)) return false;
    if (o.instructions && !inside(*o.instructions, 0, 1'000'000'000'000'000)) return false;
    if (o.paging && !inside(*o.paging, 0, 0xFF)) return false;
    if (o.pc && !inside(*o.pc, 0, 0xFFFF)) return false;
    for (const LoadRequest& load : o.loads)
        if (!inside(load.address, 0, 0xFFFF)) return false;
    if (o.saveCas && (!inside(o.saveCas->start, 0, 0xFFFF) || !inside(o.saveCas->end, 0, 0xFFFF))) return false;
    if (o.disassemble && (!inside(o.disassemble->first, 0, 0xFFFF) || !inside(o.disassemble->second, 0, 65536)))
        return false;
    for (const KeyEvent& e : o.keys)
        if (!inside(e.frame, 0, 999'999'999'999) || !inside(e.virtualKey, 1, 255)) return false;
    return o.loads.size() < args.size() && o.keys.size() <= size;
}

// A serial port that gives what the input says and keeps what it is sent;
// a read fails (-1) or gives at most what was asked for and what waits.
class FuzzSerialPort : public orvel::SerialPortIo {
   public:
    int ReadSome(uint8_t* buffer, int size) override {
        ++reads;
        if (limit < 0) return -1;
        const int n = std::min({size, static_cast<int>(incoming.size()), limit});
        std::copy_n(incoming.begin(), n, buffer);
        return n;
    }
    int WriteSome(const uint8_t* bytes, int size) override {
        if (size < 1 || size > orvel::kPortChunk) ++badWrites;
        written.insert(written.end(), bytes, bytes + size);
        return size;
    }
    void Flush() override { ++flushes; }

    std::vector<uint8_t> incoming, written;
    int limit = 0, reads = 0, flushes = 0, badWrites = 0;
};

// ORVELserial's pass: the first byte picks how much one port read gives
// (-1, a failure, to 36), the next 535 are the block as the emulator left
// it, the rest the bytes waiting at the port.  TxData goes to the port
// whole, in order, and its count is freed; a free RxData takes one read
// (at most 32 bytes) with its count; every other byte of the block stays;
// a read that brought nothing flushes the port.  The pass through the
// shared block and its lock leaves the block as the pass on a copy does.
class SerialBridgeFuzzBench {
   public:
    SerialBridgeFuzzBench() : name("fuzz-bridge-" + std::to_string(::getpid())) {
        block.CreateMap(name, kSerialBlockSize);
    }
    std::string name;
    MMapper block;
};

inline bool SerialBridgeInput(SerialBridgeFuzzBench& bench, const uint8_t* data, size_t size) {
    if (size == 0) return true;
    SerialBlock before{};
    std::copy_n(data + 1, std::min<size_t>(size - 1, before.size()), before.begin());
    FuzzSerialPort port;
    port.limit = data[0] % 38 - 1;
    if (size > 1 + before.size()) port.incoming.assign(data + 1 + before.size(), data + size);

    SerialBlock block = before;
    const orvel::BridgeResult pass = orvel::BridgeExchange(port, block);
    orvel::BridgeSend(port, pass);
    const int txCount = before[kTxCountOffset];
    const bool rxFree = before[kRxCountOffset] == 0;
    const int got =
        rxFree ? std::clamp(std::min(port.limit, static_cast<int>(port.incoming.size())), 0, orvel::kPortChunk) : 0;
    const std::vector<uint8_t> sent(before.begin() + kTxDataOffset, before.begin() + kTxDataOffset + txCount);
    if (pass.sent != sent || port.written != sent || port.badWrites != 0) return false;
    if (port.reads != (rxFree ? 1 : 0) || pass.rxGreen != rxFree || pass.txGreen != (txCount != 0)) return false;
    if (port.flushes != (rxFree && got == 0 ? 1 : 0)) return false;
    if (!std::equal(port.incoming.begin(), port.incoming.begin() + got, pass.received.begin(),
                    pass.received.end()))
        return false;
    SerialBlock expected = before;
    expected[kTxCountOffset] = 0;
    if (got > 0) {
        expected[kRxCountOffset] = static_cast<uint8_t>(got);
        std::copy_n(port.incoming.begin(), got, expected.begin() + kRxDataOffset);
    }
    if (block != expected) return false;

    FuzzSerialPort again;
    again.limit = port.limit;
    again.incoming = port.incoming;
    bench.block.WriteMap(before.data(), kSerialBlockSize);
    orvel::SerialBridge bridge(again, bench.block, bench.name);
    const orvel::BridgeResult shared = bridge.Pass();
    SerialBlock after{};
    bench.block.ReadMap(after.data(), kSerialBlockSize);
    return shared.sent == pass.sent && again.written == port.written && after == expected;
}

// tonkavu's feed: 14 bytes of settings (the effect switches, then the six
// sliders, each held in its range), then 100 ms blocks of 4410 bytes (the
// last one filled with silence) handed over as LUMIDRAX hands them.  Every
// block is taken and the handshake freed; the chain's values end inside
// -127..127 and the bytes handed out are those values plus 128.
class TonkavuFuzzBench {
   public:
    TonkavuFuzzBench()
        : blockName_("fuzz-mmdemo-" + std::to_string(::getpid())),
          handshakeName_("fuzz-mmdemo2-" + std::to_string(::getpid())),
          feed(blockName_, handshakeName_) {
        block.CreateMap(blockName_, static_cast<int32_t>(tonkavu::kBlockValues));
        handshake.CreateMap(handshakeName_, 1);
    }

   private:
    std::string blockName_, handshakeName_;

   public:
    tonkavu::SoundFeed feed;
    MMapper block, handshake;
};

constexpr size_t kTonkavuSettingsBytes = 14;
constexpr size_t kTonkavuMaxBlocks = 4;

inline bool TonkavuInput(TonkavuFuzzBench& bench, const uint8_t* data, size_t size) {
    using namespace tonkavu;
    std::array<uint8_t, kTonkavuSettingsBytes> head{};
    std::copy_n(data, std::min(size, head.size()), head.begin());
    auto word = [&](int k) { return head[2 + 2 * k] + 256 * head[3 + 2 * k]; };
    bench.feed.chain = EffectsChain{};
    EffectSettings& s = bench.feed.chain.settings;
    for (int e = 0; e < EffectCount; ++e) s.Effect[size_t(e)] = (head[0] + 256 * head[1]) >> e & 1;
    s.VolumeIn = word(0) % 801;
    s.VolumeOut = word(1) % 801;
    s.CutOff = 1 + word(2) % 100;
    s.DelayLength = word(3) % 2205;
    s.Feedback = word(4) % 101;
    s.DryWet = word(5) % 101;

    const size_t body = size > head.size() ? size - head.size() : 0;
    const size_t blocks = std::clamp<size_t>((body + kBlockValues - 1) / kBlockValues, 1, kTonkavuMaxBlocks);
    for (size_t b = 0; b < blocks; ++b) {
        std::vector<uint8_t> bytes(kBlockValues, 128);
        const size_t from = head.size() + b * kBlockValues;
        if (from < size) std::copy_n(data + from, std::min(kBlockValues, size - from), bytes.begin());
        bench.block.WriteMap(bytes.data(), static_cast<int32_t>(kBlockValues));
        const uint8_t delivered = HandshakeDelivered;
        bench.handshake.WriteMap(&delivered, 1);
        std::array<uint8_t, kBlockValues> out{};
        bench.feed.NeedWavData(out.data(), out.size());
        uint8_t now = 0xFF;
        bench.handshake.ReadMap(&now, 1);
        if (now != HandshakeIdle || !std::equal(bytes.begin(), bytes.end(), bench.feed.BlockBytes.begin()))
            return false;
        for (size_t i = 0; i < kBlockValues; ++i) {
            const float v = bench.feed.EffectBuffer[i];
            if (!std::isfinite(v) || v < -127 || v > 127) return false;
            if (out[i] != static_cast<uint8_t>(std::nearbyint(v + 128.0f))) return false;
        }
    }
    return true;
}

}  // namespace lumidrax
