#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>

#include "HistorySteps.h"
#include "texture/TextureBitmap.h"
#include "texture/TextureInputs.h"

namespace velmora {

// The pixels of the textures shown last, by the inputs they were made from,
// so that going back to one (Undo, Redo, the slider back where it was) shows
// it at once instead of making it again. The newest are kept within a byte
// budget; beyond it a texture is made again from its inputs. The textures are
// shared and never changed: a kept one is never made over into another.
class TTextureCache {
public:
    static constexpr std::uint64_t DefaultBudget = std::uint64_t{512} << 20;
    // No more textures than the history has steps: tiny ones would otherwise
    // pile up by the ten thousand.
    static constexpr std::size_t MaxCount = THistorySteps::DefaultLimit;
    // The memory the system has to spare, in bytes; none when it cannot tell.
    using MemoryProbe = std::function<std::optional<std::uint64_t>()>;

    explicit TTextureCache(MemoryProbe available);

    // Drops the oldest until the rest fit.
    void SetBudget(std::uint64_t budget);
    std::uint64_t Budget() const { return budget_; }

    // The texture made from the inputs, as the newest. The oldest go while
    // the textures exceed the budget, and all of them while the system has
    // less memory to spare than the budget: it needs it more than Undo does.
    void Keep(const TTextureInputs& inputs, std::shared_ptr<const TextureBitmap> texture);
    // The texture made from the inputs, if kept; it becomes the newest.
    std::shared_ptr<const TextureBitmap> Find(const TTextureInputs& inputs);
    void Clear();

    std::uint64_t Bytes() const { return bytes_; }
    std::size_t Count() const { return entries_.size(); }
    // What a texture holds in memory.
    static std::uint64_t BytesOf(const TextureBitmap& texture);

private:
    void Trim();

    struct Entry {
        TTextureInputs Inputs;
        std::shared_ptr<const TextureBitmap> Texture;
        std::uint64_t Bytes;
    };
    MemoryProbe available_;
    std::uint64_t budget_ = DefaultBudget;
    std::list<Entry> entries_;  // the newest first
    std::uint64_t bytes_ = 0;
};

}  // namespace velmora
