/*
 * Writes PCM recordings whose length is unknown until they end, on top of a stdio wrapper that
 * accepts regular files only. Start puts down a header with a data size of 0, samples are appended
 * after it, and Finish measures the file and patches both sizes in before closing. A failed write,
 * seek or close sets a flag that outlasts the close, so TakeFailure can still report it until the
 * next Open clears it.
 */
#include "core/wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

namespace lumidrax {

namespace {

void PutLe32(uint8_t* at, uint32_t v) {
    for (int k = 0; k < 4; ++k) at[k] = static_cast<uint8_t>(v >> (8 * k));
}

void PutLe16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

std::array<uint8_t, kWavHeaderSize> WavHeader(uint32_t sampleRate, uint32_t dataSize, uint16_t channels) {
    std::array<uint8_t, kWavHeaderSize> h{};
    std::memcpy(&h[0], "RIFF", 4);
    PutLe32(&h[4], 36 + dataSize);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    PutLe32(&h[16], 16);
    PutLe16(&h[20], 1);  // PCM
    PutLe16(&h[22], channels);
    PutLe32(&h[24], sampleRate);
    PutLe32(&h[28], sampleRate * channels);  // one byte per sample
    PutLe16(&h[32], channels);
    PutLe16(&h[34], 8);
    std::memcpy(&h[36], "data", 4);
    PutLe32(&h[40], dataSize);
    return h;
}

namespace {

int OpenFlags(std::string_view mode) {
    constexpr std::pair<std::string_view, int> kModes[] = {
        {"rb", O_RDONLY}, {"wb", O_WRONLY | O_CREAT | O_TRUNC}, {"ab", O_WRONLY | O_CREAT | O_APPEND},
        {"r+b", O_RDWR},  {"w+b", O_RDWR | O_CREAT | O_TRUNC},
    };
    for (const auto& [name, flags] : kModes)
        if (name == mode) return flags;
    // Negative because O_RDONLY may itself be 0; Open refuses the mode on this value.
    return -1;
}

}  // namespace

bool RawFile::Open(const std::filesystem::path& path, const char* mode) {
    Close();
    failed_ = false;
    const int flags = OpenFlags(mode);
    if (flags < 0) return false;
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat st {};
    std::FILE* f = nullptr;
    // fdopen neither creates nor truncates, so the flags given to open must have done that. Once
    // it succeeds the stream owns fd; with f still null, fd is closed here.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) f = ::fdopen(fd, mode);
    if (!f) ::close(fd);
    file_.reset(f);
    return IsOpen();
}

bool RawFile::Close() {
    if (!file_) return true;
    // release() empties file_ before fclose, so the deleter cannot close the same stream again.
    if (std::fclose(file_.release()) != 0) failed_ = true;  // the last buffered bytes did not fit
    return !failed_;
}

bool RawFile::Seek(int64_t offset) {
    if (!file_) return false;
    if (::fseeko(file_.get(), offset, SEEK_SET) == 0) return true;
    failed_ = true;
    return false;
}

bool RawFile::WriteAt(int64_t offset, const uint8_t* data, size_t size) {
    if (!file_) return false;
    // Seeking flushes the stream; skip it when already there, as for appends.
    if (::ftello(file_.get()) != offset && !Seek(offset)) return false;
    return Append(data, size);
}

bool RawFile::Append(const uint8_t* data, size_t size) {
    if (!file_) return false;
    // fwrite may only fill the stdio buffer, so a full disk can show up later, at a seek or at
    // Close.
    if (std::fwrite(data, 1, size, file_.get()) == size) return true;
    failed_ = true;
    return false;
}

// Leaves the position at the end of the file, so an Append that follows extends it.
int64_t RawFile::Length() {
    if (!file_ || ::fseeko(file_.get(), 0, SEEK_END) != 0) return -1;
    return ::ftello(file_.get());
}

bool WavRecording::Start(const std::filesystem::path& path, uint32_t sampleRate, uint16_t channels) {
    Finish();
    failureTaken_ = false;
    // An old recording goes; a folder, FIFO or device of that name is the user's and stays.
    struct stat st {};
    // lstat looks at the link itself: a symbolic link is removed and its target keeps its
    // contents, where opening through it would truncate the target.
    if (::lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
        ::unlink(path.c_str());
    const auto header = WavHeader(sampleRate, 0, channels);
    if (file_.Open(path, "wb") && file_.Append(header.data(), header.size())) return true;
    file_.Close();
    failureTaken_ = true;  // the caller says the recording could not be created
    return false;
}

bool WavRecording::TakeFailure() {
    if (!file_.Failed() || failureTaken_) return false;
    failureTaken_ = true;
    return true;
}

bool WavRecording::Finish() {
    if (!file_.IsOpen()) return true;
    const int64_t length = file_.Length();
    // An incomplete header, or a length of -1, is not patched, but the file is still closed. With
    // 441 samples the length is 485: 477 goes to offset 4 and 441 to offset 40.
    if (length >= kWavHeaderSize) {
        uint8_t size[4];
        PutLe32(size, static_cast<uint32_t>(length - 8));
        file_.WriteAt(4, size, 4);
        PutLe32(size, static_cast<uint32_t>(length - kWavHeaderSize));
        file_.WriteAt(40, size, 4);
    }
    return file_.Close();
}

}  // namespace lumidrax
