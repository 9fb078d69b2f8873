/*
 * Writes 8-bit mono PCM WAV files whose length is known only at the end. Start puts down a header,
 * samples follow it, and Finish patches the two size fields from the real file length. Both work
 * through RawFile, a stdio stream whose calls fail quietly when nothing is open.
 */
#include "machine/wav.h"

#include <cstring>
#include <system_error>

namespace lumidrax {

namespace {

// Low byte first whatever the host's order: 22,050 (0x5622) becomes 22 56 00 00.
void PutLe32(uint8_t* at, uint32_t v) {
    for (int k = 0; k < 4; ++k) at[k] = static_cast<uint8_t>(v >> (8 * k));
}

void PutLe16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

std::array<uint8_t, kWavHeaderSize> WavHeader(uint32_t sampleRate, uint32_t dataSize) {
    std::array<uint8_t, kWavHeaderSize> h{};
    std::memcpy(&h[0], "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
    PutLe32(&h[4], 36 + dataSize);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    PutLe32(&h[16], 16);
    PutLe16(&h[20], 1);  // PCM
    PutLe16(&h[22], 1);  // mono
    PutLe32(&h[24], sampleRate);
    PutLe32(&h[28], sampleRate);  // one byte per sample
    PutLe16(&h[32], 1);
    PutLe16(&h[34], 8);
    std::memcpy(&h[36], "data", 4);
    PutLe32(&h[40], dataSize);
    return h;
}

bool RawFile::Open(const std::filesystem::path& path, const char* mode) {
    file_.reset(std::fopen(path.c_str(), mode));
    return IsOpen();
}

bool RawFile::Seek(int64_t offset) { return file_ && ::fseeko(file_.get(), offset, SEEK_SET) == 0; }

bool RawFile::WriteAt(int64_t offset, const uint8_t* data, size_t size) {
    if (!file_) return false;
    // Seeking flushes the stream; skip it when already there, as for appends.
    if (::ftello(file_.get()) != offset && !Seek(offset)) return false;
    // A short write counts as failure, though part of the data may already be in the stream.
    return std::fwrite(data, 1, size, file_.get()) == size;
}

bool RawFile::Append(const uint8_t* data, size_t size) {
    return file_ && std::fwrite(data, 1, size, file_.get()) == size;
}

// Leaves the position at the end of the file.
int64_t RawFile::Length() {
    if (!file_ || ::fseeko(file_.get(), 0, SEEK_END) != 0) return -1;
    return ::ftello(file_.get());
}

bool WavRecording::Start(const std::filesystem::path& path, uint32_t sampleRate) {
    // A recording still open gets its sizes patched before its stream is replaced.
    Finish();
    std::error_code ec;
    std::filesystem::remove(path, ec);
    const auto header = WavHeader(sampleRate);
    if (file_.Open(path, "wb") && file_.Append(header.data(), header.size())) return true;
    file_.Close();
    return false;
}

void WavRecording::Finish() {
    if (!file_.IsOpen()) return;
    const int64_t length = file_.Length();
    // With 1,000 samples the length is 1,044, so the fields become 1,036 and 1,000.
    if (length >= kWavHeaderSize) {
        uint8_t size[4];
        PutLe32(size, static_cast<uint32_t>(length - 8));
        file_.WriteAt(4, size, 4);
        PutLe32(size, static_cast<uint32_t>(length - kWavHeaderSize));
        file_.WriteAt(40, size, 4);
    }
    file_.Close();
}

}  // namespace lumidrax
