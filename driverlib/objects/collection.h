#pragma once
// The collection base: an ordered list of item references with the members every collection
// shares. Items are created through their class identifier, as the collections' Add members do,
// and stay valid for whoever holds them after they leave the list.
#include <cstdint>
#include <string>
#include <vector>

#include "driverlib/objects/data_object.h"
#include "driverlib/objects/object_classes.h"

namespace tarq {

template <class Item>
class TarqFPCollection : public DataObject {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    // An index outside 0 to Count - 1 fails with "List index out of bounds (index)".
    Ref<Item> Items(std::int32_t index) const {
        return items_[checkedListIndex(index, items_.size())];
    }
    bool Delete(std::int32_t index) {
        const auto at = checkedListIndex(index, items_.size());
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
    }
    bool Clear() {
        items_.clear();
        return true;
    }
    // Each item's dump followed by CR LF.
    std::string AsString() const {
        std::string text;
        for (const auto& item : items_)
            text += item->AsString() + "\r\n";
        return text;
    }

    const std::vector<Ref<Item>>& items() const { return items_; }
    // A new item with its defaults, appended; throws the creation error when the item class
    // cannot be created, leaving the list as it was.
    Ref<Item> append() {
        Ref<Item> item = create();
        items_.push_back(item);
        return item;
    }
    // A new item with its defaults, not in any list yet; throws the creation error.
    static Ref<Item> create() {
        ensureDataObjectClassesRegistered();
        return ClassRegistry::instance().createAs<Item>(Item::kClassId);
    }
    // The list becomes exactly these items.
    void assign(std::vector<Ref<Item>> items) { items_ = std::move(items); }

protected:
    // The first item whose field equals the value exactly; null when none (the Find* members).
    template <class Field>
    Ref<Item> findFirstWhere(Field Item::*field, const Field& value) const {
        for (const auto& item : items_)
            if ((*item).*field == value) return item;
        return {};
    }

private:
    std::vector<Ref<Item>> items_;
};

// A collection whose Add takes no arguments and appends an item with its defaults (options,
// receipt items). Its interface has the same members, in the same order, for every item class.
template <class Item>
class TarqFPSimpleCollection : public TarqFPCollection<Item> {
public:
    // The new item's index.
    std::int32_t Add() {
        this->append();
        return this->Count() - 1;
    }

protected:
    static InterfaceInfo memberTable(std::string_view interfaceName, std::string_view interfaceId) {
        using namespace members;
        using T = TarqFPSimpleCollection;
        return InterfaceInfo(interfaceName, interfaceId,
                             {
                                 get("Count", &T::Count),
                                 get("Items", &T::Items, {"i"}),
                                 get("AsString", &T::AsString),
                                 method("Add", &T::Add),
                                 method("Delete", &T::Delete, {"i"}),
                                 method("Clear", &T::Clear),
                             });
    }
};

// FindFirst/FindNext over the items of one type. The position survives changes of the list;
// after the last match every FindNext returns none until the next FindFirst.
template <class Item>
class TypeSearch {
public:
    explicit TypeSearch(std::int32_t Item::*typeField) : typeField_(typeField) {}

    Ref<Item> first(const std::vector<Ref<Item>>& items, std::int32_t type) {
        type_ = type;
        position_ = -1;
        return next(items);
    }
    Ref<Item> next(const std::vector<Ref<Item>>& items) {
        for (auto i = static_cast<std::size_t>(position_ + 1); i < items.size(); ++i) {
            if ((*items[i]).*typeField_ == type_) {
                position_ = static_cast<std::int32_t>(i);
                return items[i];
            }
        }
        return {};
    }

private:
    std::int32_t Item::*typeField_;
    std::int32_t type_ = -1;
    std::int32_t position_ = -1;
};

}  // namespace tarq
