/*
 * Passes one file path between two processes of the same user over a local stream socket and
 * confirms it with a one-byte answer. Listen binds the socket, and Take then serves one connection
 * per call: it checks the peer's user, reads and validates the message, and answers. HandOver is
 * the other end and returns true only after that byte arrives. Both ends derive the socket's
 * address from the same name through SocketAddress, so the names must match.
 */
#include "ipc/hand_over.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "ipc/private_folder.h"

namespace lumidrax {

namespace {

constexpr char kTaken = 'Y';
// How long the running copy waits for a sender's message: it holds up its windows meanwhile.
constexpr auto kReadAtMost = std::chrono::milliseconds(500);

std::optional<sockaddr_un> SocketAddress(const std::string& name) {
    const PrivateFolder folder;
    if (!folder.Usable()) return std::nullopt;
    const std::string path = (folder.Path() / PrivateFileName(name, ".socket")).string();
    sockaddr_un address{};
    // The path must leave room for its NUL: with a 108-byte sun_path, 107 characters fit and 108
    // are refused rather than cut short.
    if (path.size() >= sizeof address.sun_path) return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// The kernel supplies the peer's user id, so the check doesn't rest on anything the peer sends.
bool SameUser(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::geteuid();
}

void LimitWaits(int fd, std::chrono::milliseconds wait) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(wait).count();
    // tv_usec has to stay below one million, so whole seconds are split off: 500 ms gives 0 s and
    // 500000 us, 3000 ms gives 3 s and 0 us. A limit of zero would mean waiting forever.
    const timeval limit{static_cast<time_t>(us / 1000000), static_cast<suseconds_t>(us % 1000000)};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a vanished peer
        // into an error return instead of a SIGPIPE that ends the program.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

// What a sender sent, read until its first NUL or the limit.
std::string ReadMessage(int fd) {
    std::string message;
    char chunk[512];
    while (message.size() < kMaxHandOverBytes && message.find('\0') == std::string::npos) {
        const ssize_t got = ::recv(fd, chunk, std::min(sizeof chunk, kMaxHandOverBytes - message.size()), 0);
        if (got <= 0) break;
        message.append(chunk, static_cast<size_t>(got));
    }
    return message;
}

}  // namespace

std::optional<std::filesystem::path> HandedOverFile(std::string_view message) {
    // The first NUL must also be the last byte: "/a" plus NUL has size 3 and its NUL at 2, so it
    // passes, while a missing NUL or bytes after it fail.
    if (message.empty() || message.size() > kMaxHandOverBytes || message.find('\0') != message.size() - 1)
        return std::nullopt;
    message.remove_suffix(1);  // one message, then the answer
    if (!message.empty() && message.front() != '/') return std::nullopt;
    return std::filesystem::path(message);
}

HandOverListener::~HandOverListener() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    ::close(fd_);
}

bool HandOverListener::Listen(const std::string& name) {
    const auto address = SocketAddress(name);
    if (!address || fd_ >= 0) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ::unlink(address->sun_path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = address->sun_path;
    return true;
}

std::optional<std::filesystem::path> HandOverListener::Take() {
    if (fd_ < 0) return std::nullopt;
    // The listening socket is nonblocking, so this fails at once when nobody waits. The accepted
    // socket does not inherit that and needs the time limits set below.
    const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) return std::nullopt;
    LimitWaits(peer, kReadAtMost);
    std::optional<std::filesystem::path> file;
    if (SameUser(peer)) {
        file = HandedOverFile(ReadMessage(peer));
        // If the answer can't be sent, the file is dropped, since the sender will report it as not
        // taken.
        if (file && !SendAll(peer, {&kTaken, 1})) file.reset();
    }
    ::close(peer);
    return file;
}

bool HandOver(const std::string& name, const std::filesystem::path& file, std::chrono::milliseconds wait) {
    const auto address = SocketAddress(name);
    // The path may have at most 4095 bytes, so that with its NUL it still fits the limit.
    if (!address || file.string().size() >= kMaxHandOverBytes) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    LimitWaits(fd, wait);
    char answer = 0;
    const std::string message = file.string() + '\0';
    // The order matters: the path is sent only once the listener's user has been checked. A
    // listener that closes without answering makes recv return 0, which counts as not taken.
    const bool taken = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 &&
                       SameUser(fd) && SendAll(fd, message) && ::recv(fd, &answer, 1, 0) == 1 &&
                       answer == kTaken;
    ::close(fd);
    return taken;
}

}  // namespace lumidrax
