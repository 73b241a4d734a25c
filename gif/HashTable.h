#pragma once
#include <cstdint>
#include <cstring>

namespace velmora {

// The LZW string table: open addressing over a prime number of 32-bit slots.
// A string is its prefix's code and its last pixel, the key (code << 8 | pixel),
// stored with its own code as (key << 12 | code).
class THashTable {
public:
    static constexpr int SlotCount = 8009;
    // Doubling modulo the prime runs through 4004 slots before it repeats;
    // one more covers a start at slot 0.
    static constexpr int MaxProbes = 4005;

    THashTable() { MarkAllEmpty(); }

    void MarkAllEmpty() { std::memset(slots_, 0xFF, sizeof slots_); }

    // The code stored for the key, or -1.
    int FindCode(std::uint32_t key) const
    {
        int slot = HashOf(key);
        for (int probe = 0; probe < MaxProbes; ++probe) {
            const std::uint32_t entry = slots_[slot];
            if ((entry >> 12) == key)
                return static_cast<int>(entry & 0xFFF);
            if (entry >= EmptyBits)
                return -1;
            slot = NextSlot(slot);
        }
        return -1;
    }

    // False when the key's whole probe sequence is taken; the table is then
    // as good as full for this key.
    bool StoreCode(std::uint32_t key, int code)
    {
        int slot = HashOf(key);
        for (int probe = 0; probe < MaxProbes; ++probe) {
            if (slots_[slot] >= EmptyBits) {
                slots_[slot] = (key << 12) | (static_cast<std::uint32_t>(code) & 0xFFF);
                return true;
            }
            slot = NextSlot(slot);
        }
        return false;
    }

    static int HashOf(std::uint32_t key) { return static_cast<int>(((key >> 4) ^ key) % SlotCount); }

    // Twice the slot modulo the prime; from slot 0 on to the last slot.
    static int NextSlot(int slot)
    {
        const int next = slot - (slot == 0 ? 1 : SlotCount - slot);
        return next < 0 ? next + SlotCount : next;
    }

private:
    // A slot with all 20 key bits set is empty: no key reaches that value,
    // as codes above 4094 are never given out.
    static constexpr std::uint32_t EmptyBits = 0xFFFFF000u;

    std::uint32_t slots_[SlotCount];
};

}  // namespace velmora
