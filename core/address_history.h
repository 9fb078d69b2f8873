// The run loop's history of recently executed instruction addresses: index 0
// is the oldest, the last index the newest.  A ring of a power of two with a
// running count, so that storing an address on every pass costs one masked
// write rather than a shift of the list or a wrap test.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace lumidrax {

template <int N>
class AddressHistory {
public:
    int32_t operator[](int i) const { return ring_[Slot(i)]; }
    int32_t& operator[](int i) { return ring_[Slot(i)]; }

    // Drops the oldest entry and stores the newest.
    void Push(int32_t address) { ring_[pushed_++ & kMask] = address; }
    void fill(int32_t address) { ring_.fill(address); }
    static constexpr int size() { return N; }

    class Iterator {
    public:
        Iterator(const AddressHistory* h, int i) : h_(h), i_(i) {}
        int32_t operator*() const { return (*h_)[i_]; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return i_ != o.i_; }

    private:
        const AddressHistory* h_;
        int i_;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, N}; }

private:
    static constexpr uint32_t kRing = std::bit_ceil(static_cast<uint32_t>(N)), kMask = kRing - 1;
    // The count wraps at 2^32, a multiple of the ring's length.
    uint32_t Slot(int i) const { return (pushed_ - N + static_cast<uint32_t>(i)) & kMask; }
    std::array<int32_t, kRing> ring_{};
    uint32_t pushed_ = 0;
};

}  // namespace lumidrax
