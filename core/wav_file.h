// The WAV files of the sound generator and the cassette interface.
//
// The machine writes and reads 8-bit mono PCM with the canonical 44-byte
// header (the SAA1099 card's output is 8-bit stereo).  Its files stay open while the machine runs: the input tape is read
// one byte per port access, the recordings grow frame by frame.
//
// How to use:
//   WavRecording rec;
//   if (rec.Start("record.wav", 22050)) rec.Append(samples, 441);
//   rec.Finish();   // the sizes go into the header; also done on destruction
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace lumidrax {

constexpr int kWavHeaderSize = 44;

// RIFF/WAVE, "fmt " of 16 bytes: PCM, the channels (1 unless said), the
// sample rate, byte rate = sample rate x channels, block align = channels,
// 8 bits; "data" of dataSize bytes.
std::array<uint8_t, kWavHeaderSize> WavHeader(uint32_t sampleRate, uint32_t dataSize = 0, uint16_t channels = 1);

// A regular file opened as raw bytes, closed when the object goes.  The
// mode is fopen's ("rb", "wb", "ab", "r+b", "w+b"); the file is opened
// without blocking, so a FIFO or device in its place fails at once.
class RawFile {
public:
    bool Open(const std::filesystem::path& path, const char* mode);
    // false when a write, seek or the close failed (a full disk, the file-size limit).
    bool Close();
    bool IsOpen() const { return file_ != nullptr; }
    // The next byte, or -1 at the end of the file or when none is open.
    int ReadByte() { return file_ ? std::fgetc(file_.get()) : -1; }
    bool Seek(int64_t offset);
    // Writes at the offset; false on any error or when no file is open.
    bool WriteAt(int64_t offset, const uint8_t* data, size_t size);
    bool Append(const uint8_t* data, size_t size);
    // The file's length in bytes, or -1.
    int64_t Length();
    // Whether a write or seek failed since the file was opened.
    bool Failed() const { return failed_; }

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    bool failed_ = false;
};

// A WAV recording: the header first, samples after it, and when it finishes
// the RIFF size (length - 8, offset 4) and the data size (length - 44,
// offset 40) written in, so every player sees all the samples.
class WavRecording {
public:
    WavRecording() = default;
    WavRecording(const WavRecording&) = delete;
    WavRecording& operator=(const WavRecording&) = delete;
    ~WavRecording() { Finish(); }

    // Replaces any old file with a new one holding only the header; a folder
    // or device of that name stays, and the start fails.
    bool Start(const std::filesystem::path& path, uint32_t sampleRate, uint16_t channels = 1);
    bool IsOpen() const { return file_.IsOpen(); }
    void Append(const uint8_t* data, size_t size) { file_.Append(data, size); }
    void WriteAt(int64_t offset, const uint8_t* data, size_t size) { file_.WriteAt(offset, data, size); }
    // True once, at the first check after a write failed: the recording is
    // cut short there.
    bool TakeFailure();
    bool Failed() const { return file_.Failed(); }
    // Writes the sizes and closes; harmless when nothing is open.  false
    // when any write of the recording failed.
    bool Finish();

private:
    RawFile file_;
    bool failureTaken_ = false;
};

}  // namespace lumidrax
