/*
 * Wraps a pointer to a vector of unique_ptr and hands out raw const pointers through a
 * random-access iterator built on the vector's const_iterator. The view stores only the vector's
 * address, so the vector must outlive it. Anything that reallocates or erases in the vector
 * invalidates the view's iterators, just as it does the vector's own.
 */
#pragma once
// A read-only look at a list of owned objects: it yields `const T*`, so whoever holds it can read
// the objects but not change them, and it copies nothing.

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

template <typename T> class TDView
{
public:
    using Owned = std::vector<std::unique_ptr<T>>;

    class Iterator
    {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::input_iterator_tag; // yields values, not references
        using value_type = const T*;
        using difference_type = std::ptrdiff_t;
        using reference = const T*;

        Iterator() = default;
        explicit Iterator(typename Owned::const_iterator it) : mIt(it) {}
        // Only the raw pointer is exposed, never the unique_ptr, so a holder cannot release or
        // reset the owned object.
        const T* operator*() const { return mIt->get(); }
        const T* operator[](difference_type n) const { return mIt[n].get(); }
        Iterator& operator++()
        {
            ++mIt;
            return *this;
        }
        Iterator operator++(int) { return Iterator(mIt++); }
        Iterator& operator--()
        {
            --mIt;
            return *this;
        }
        Iterator operator--(int) { return Iterator(mIt--); }
        Iterator& operator+=(difference_type n)
        {
            mIt += n;
            return *this;
        }
        Iterator& operator-=(difference_type n)
        {
            mIt -= n;
            return *this;
        }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.mIt - b.mIt; }
        // The defaulted comparison compares the wrapped vector iterators, so only iterators into
        // the same vector can be ordered.
        friend auto operator<=>(const Iterator& a, const Iterator& b) = default;

    private:
        typename Owned::const_iterator mIt;
    };

    // Implicit: a list of owned objects reads as its view.
    TDView(const Owned& items) : mItems(&items) {}

    Iterator begin() const { return Iterator(mItems->begin()); }
    Iterator end() const { return Iterator(mItems->end()); }
    size_t size() const { return mItems->size(); }
    bool empty() const { return mItems->empty(); }
    // There is no bounds check. front and back require a non-empty vector.
    const T* operator[](size_t i) const { return (*mItems)[i].get(); }
    const T* front() const { return mItems->front().get(); }
    const T* back() const { return mItems->back().get(); }

private:
    const Owned* mItems;
};
