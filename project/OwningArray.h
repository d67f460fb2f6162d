#pragma once

// An ordered array of heap objects that it owns: adding stores copies, removing and clearing delete,
// and copying the array copies every item. The e-book records (instances, elements, navigation
// entries and maps) keep their items this way so that no two records ever share one.

#include <cstddef>
#include <memory>
#include <vector>

template <typename T> class OwningArray
{
public:
    OwningArray() = default;
    OwningArray(const OwningArray& other) { CopyFrom(other); }
    OwningArray& operator=(const OwningArray& other)
    {
        if (this != &other) {
            Clear();
            CopyFrom(other);
        }
        return *this;
    }

    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    T& Item(size_t index) const { return *m_items[index]; }
    T& operator[](size_t index) const { return *m_items[index]; }
    T& Last() const { return *m_items.back(); }

    // Stores copies of the item, as many as asked.
    void Add(const T& item, size_t copies = 1)
    {
        for (size_t i = 0; i < copies; ++i)
            m_items.push_back(std::make_unique<T>(item));
    }
    // Takes a heap object over.
    T* Adopt(T* item)
    {
        m_items.emplace_back(item);
        return item;
    }
    void Insert(const T& item, size_t index)
    {
        if (index > m_items.size())
            index = m_items.size();
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), std::make_unique<T>(item));
    }
    // Deletes count items from the index on; nothing when the index is past the end.
    void RemoveAt(size_t index, size_t count = 1)
    {
        if (index >= m_items.size())
            return;
        if (count > m_items.size() - index)
            count = m_items.size() - index;
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index),
                      m_items.begin() + static_cast<std::ptrdiff_t>(index + count));
    }
    void Clear() { m_items.clear(); }

    // The raw order, for sorting.
    std::vector<std::unique_ptr<T>>& Items() { return m_items; }

private:
    void CopyFrom(const OwningArray& other)
    {
        m_items.reserve(other.m_items.size());
        for (const auto& item : other.m_items)
            m_items.push_back(std::make_unique<T>(*item));
    }

    std::vector<std::unique_ptr<T>> m_items;
};
