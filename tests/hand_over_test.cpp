// A second start's file reaches the running copy through the local socket
// of the private folder; whatever else comes through it is refused unanswered.
#include "ipc/hand_over.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <future>
#include <string>

#include "ipc/private_folder.h"
#include "tests/ScopedRuntime.h"

namespace lumidrax {
namespace {

using namespace std::chrono_literals;

// What the running copy takes of one sender, waiting up to 5 s for it.
std::optional<std::filesystem::path> TakeOne(HandOverListener& listener) {
    pollfd ready{listener.Fd(), POLLIN, 0};
    if (::poll(&ready, 1, 5000) != 1) return std::nullopt;
    return listener.Take();
}

TEST(HandOver, TheFileOrNoneReachesTheRunningCopy) {
    const ScopedRuntime runtime;
    HandOverListener listener;
    ASSERT_TRUE(listener.Listen("LUMIDRAX"));
    for (const std::filesystem::path file : {"/home/u/games/game.cas", ""}) {
        auto sent = std::async(std::launch::async, [&file] { return HandOver("LUMIDRAX", file); });
        EXPECT_EQ(TakeOne(listener), file);
        EXPECT_TRUE(sent.get()) << file;
    }
}

TEST(HandOver, WithoutARunningCopyOrItsAnswerNothingIsHandedOver) {
    const ScopedRuntime runtime;
    EXPECT_FALSE(HandOver("LUMIDRAX", "/a.cas"));  // no socket at all
    HandOverListener listener;
    ASSERT_TRUE(listener.Listen("LUMIDRAX"));
    EXPECT_FALSE(HandOver("LUMIDRAX", "/a.cas", 100ms));  // a copy that never takes it
    EXPECT_FALSE(HandOver("LUMIDRAX", "/" + std::string(kMaxHandOverBytes, 'x')));
}

TEST(HandOver, ASocketLeftBehindIsReplacedAndRemovedAtTheEnd) {
    const ScopedRuntime runtime;
    const auto socketFile = runtime.Folder() / "LUMIDRAX.socket";
    {
        HandOverListener crashed;
        ASSERT_TRUE(crashed.Listen("LUMIDRAX"));
        HandOverListener next;  // the copy that starts after a crash holds the lock now
        ASSERT_TRUE(next.Listen("LUMIDRAX"));
        auto sent = std::async(std::launch::async, [] { return HandOver("LUMIDRAX", "/b.tvs"); });
        EXPECT_EQ(TakeOne(next), "/b.tvs");
        EXPECT_TRUE(sent.get());
    }
    EXPECT_FALSE(std::filesystem::exists(socketFile));
}

// Raw senders: each message is refused, and the sender gets no answer.
TEST(HandOver, MessagesThatAreNoAbsolutePathAreRefusedUnanswered) {
    const ScopedRuntime runtime;
    HandOverListener listener;
    ASSERT_TRUE(listener.Listen("LUMIDRAX"));
    const std::string path = (runtime.Folder() / "LUMIDRAX.socket").string();
    const std::string cases[] = {
        std::string("game.cas") + '\0',              // relative: not this copy's folder
        "/no/end",                                   // never ended
        "/a.cas" + std::string(1, '\0') + "/b.cas",  // more than one message
        "/" + std::string(kMaxHandOverBytes, 'x'),   // too long
    };
    for (const std::string& message : cases) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::send(fd, message.data(), message.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        EXPECT_EQ(TakeOne(listener), std::nullopt) << message.substr(0, 20);
        char answer = 0;
        EXPECT_LE(::recv(fd, &answer, 1, 0), 0) << message.substr(0, 20);
        ::close(fd);
    }
}

}  // namespace
}  // namespace lumidrax
