// The run loop's history of recently executed instruction addresses: index 0
// is the oldest, the last index the newest.  A ring, so that storing an
// address on every pass costs one write rather than a shift of the list.
#pragma once

#include <array>
#include <cstdint>

namespace lumidrax {

template <int N>
class AddressHistory {
public:
    int32_t operator[](int i) const { return ring_[Slot(i)]; }
    int32_t& operator[](int i) { return ring_[Slot(i)]; }

    // Drops the oldest entry and stores the newest.
    void Push(int32_t address) {
        ring_[oldest_] = address;
        oldest_ = oldest_ + 1 == N ? 0 : oldest_ + 1;
    }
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
    int Slot(int i) const { return (oldest_ + i) % N; }
    std::array<int32_t, N> ring_{};
    int oldest_ = 0;
};

}  // namespace lumidrax
