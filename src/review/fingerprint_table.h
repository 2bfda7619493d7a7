#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// A positive number kept per fingerprint, keyed by its 12 digest bytes in one open-addressing
// table of 16-byte slots: one allocation for a whole pass instead of a node and a text per
// row. Numbers count rows, so 32 bits hold them.
class FingerprintTable {
public:
    using Digest = std::array<unsigned char, 12>;

    explicit FingerprintTable(size_t expected)
    {
        size_t capacity = 16;
        while (capacity < 2 * expected)
            capacity *= 2;
        m_slots.assign(capacity, Slot{});
        m_mask = capacity - 1;
    }

    // Starts loading the slot where `digest` lives: a table this size is mostly outside the
    // caches, and the caller has other work to do before insert().
    void prefetch(const Digest &digest) const
    {
        uint64_t high;
        std::memcpy(&high, digest.data(), 8);
        __builtin_prefetch(&m_slots[high & m_mask]);
    }

    // The number kept for `digest` (1 when it is new), and whether it was new.
    std::pair<uint32_t &, bool> insert(const Digest &digest)
    {
        Slot key;
        std::memcpy(&key.high, digest.data(), 8);
        std::memcpy(&key.low, digest.data() + 8, 4);
        key.value = 1;
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        // The digest is uniformly distributed already: its first bytes make a good hash.
        for (size_t at = key.high & m_mask;; at = (at + 1) & m_mask) {
            Slot &slot = m_slots[at];
            if (slot.value == 0) {
                slot = key;
                ++m_count;
                return {slot.value, true};
            }
            if (slot.high == key.high && slot.low == key.low)
                return {slot.value, false};
        }
    }

private:
    struct Slot {
        uint64_t high = 0;
        uint32_t low = 0;
        uint32_t value = 0;  // zero marks a free slot
    };

    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.size() * 2, Slot{});
        m_mask = m_slots.size() - 1;
        for (const Slot &slot : old) {
            if (slot.value == 0)
                continue;
            size_t at = slot.high & m_mask;
            while (m_slots[at].value != 0)
                at = (at + 1) & m_mask;
            m_slots[at] = slot;
        }
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_count = 0;
};
