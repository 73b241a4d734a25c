#include "TextureCache.h"

#include <algorithm>

namespace velmora {

TTextureCache::TTextureCache(MemoryProbe available) : available_(std::move(available)) {}

void TTextureCache::SetBudget(std::uint64_t budget)
{
    budget_ = budget;
    Trim();
}

std::uint64_t TTextureCache::BytesOf(const TextureBitmap& texture)
{
    return sizeof texture + std::uint64_t{texture.Stride()} * static_cast<std::uint64_t>(texture.Height());
}

void TTextureCache::Keep(const TTextureInputs& inputs, std::shared_ptr<const TextureBitmap> texture)
{
    if (const std::optional<std::uint64_t> spare = available_(); spare && *spare < budget_) {
        Clear();
        return;
    }
    if (Find(inputs))
        return;
    const std::uint64_t bytes = BytesOf(*texture);
    if (bytes > budget_)
        return;
    entries_.push_front({inputs, std::move(texture), bytes});
    bytes_ += bytes;
    Trim();
}

std::shared_ptr<const TextureBitmap> TTextureCache::Find(const TTextureInputs& inputs)
{
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.Inputs == inputs; });
    if (found == entries_.end())
        return nullptr;
    entries_.splice(entries_.begin(), entries_, found);
    return found->Texture;
}

void TTextureCache::Clear()
{
    entries_.clear();
    bytes_ = 0;
}

void TTextureCache::Trim()
{
    while (!entries_.empty() && (bytes_ > budget_ || entries_.size() > MaxCount)) {
        bytes_ -= entries_.back().Bytes;
        entries_.pop_back();
    }
}

}  // namespace velmora
