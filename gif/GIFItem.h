#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gif/GIFTypes.h"
#include "platform/Stream.h"

namespace velmora {

class TGIFImage;

// A block of a GIF file that belongs to one image.
class TGIFItem {
public:
    explicit TGIFItem(TGIFImage& owner) : ownerImage_(&owner) {}
    virtual ~TGIFItem() = default;
    TGIFItem(const TGIFItem&) = delete;
    TGIFItem& operator=(const TGIFItem&) = delete;

    // The oldest GIF version that can hold this block.
    virtual TGIFVersion GetVersion() const { return gv87a; }
    virtual void SaveToStream(TStream& stream) = 0;

    TGIFImage& OwnerImage() const { return *ownerImage_; }

protected:
    void Warning(TGIFSeverity severity, const std::string& message) const;

private:
    TGIFImage* ownerImage_;
};

// Extension blocks came with GIF 89a; each kind writes its own layout.
class TGIFExtension : public TGIFItem {
public:
    using TGIFItem::TGIFItem;
    TGIFVersion GetVersion() const override { return gv89a; }
};

// An ordered list that owns its items.
template <class Item>
class TGIFList {
public:
    TGIFList() = default;
    ~TGIFList() { Clear(); }
    TGIFList(const TGIFList&) = delete;
    TGIFList& operator=(const TGIFList&) = delete;

    int Add(std::unique_ptr<Item> item)
    {
        itemList_.push_back(std::move(item));
        return static_cast<int>(itemList_.size()) - 1;
    }
    int GetCount() const { return static_cast<int>(itemList_.size()); }
    Item& GetItem(int index) const { return *itemList_.at(index); }

    // The item leaves the list before it is freed.
    void Delete(int index)
    {
        std::unique_ptr<Item> item = std::move(itemList_.at(index));
        itemList_.erase(itemList_.begin() + index);
    }
    // Frees the items from the first on.
    void Clear()
    {
        while (!itemList_.empty())
            Delete(0);
    }

    void SaveToStream(TStream& stream) const
    {
        for (const auto& item : itemList_)
            item->SaveToStream(stream);
    }

private:
    std::vector<std::unique_ptr<Item>> itemList_;
};

using TGIFExtensionList = TGIFList<TGIFExtension>;

}  // namespace velmora
