/*
 * Shelf-packs rectangles, tallest first. Each one goes at the cursor on the current shelf. A new
 * shelf starts below when the row is full, and a new page starts when the shelf would pass the
 * bottom. mPages is rebuilt by each Pack and tracks each page's used extent, which is then rounded
 * up to a multiple of 4 and clamped to the maximum.
 */
#include "Core/File/AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace file
{
AtlasPacker::AtlasPacker(int maxWidth, int maxHeight, int padding)
    : mMaxWidth(maxWidth), mMaxHeight(maxHeight), mPadding(padding)
{
}

std::vector<AtlasPacker::Placement> AtlasPacker::Pack(const std::vector<std::pair<int, int>>& sizes)
{
    mPages.clear();
    std::vector<Placement> out(sizes.size());
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Tallest first keeps shelves tight; equal heights keep their input order (stable).
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });

    int page = -1;
    int shelfY = 0, shelfHeight = 0, cursorX = 0;
    auto newPage = [&]
    {
        mPages.push_back({});
        ++page;
        shelfY = mPadding;
        shelfHeight = 0;
        cursorX = mPadding;
    };
    for (size_t i : order)
    {
        // w and h include the padding to the right and below, and the test adds the left and top
        // padding, so a 100-wide page with padding 2 fits widths up to 96.
        const int w = sizes[i].first + mPadding;
        const int h = sizes[i].second + mPadding;
        if (w + mPadding > mMaxWidth || h + mPadding > mMaxHeight || sizes[i].first <= 0 ||
            sizes[i].second <= 0)
            continue; // cannot be placed (or has no pixels); page stays -1
        if (page < 0)
            newPage();
        if (cursorX + w > mMaxWidth)
        {
            shelfY += shelfHeight;
            shelfHeight = 0;
            cursorX = mPadding;
        }
        // newPage resets the cursor to the padding, so the rectangle goes at the top-left of the
        // fresh page.
        if (shelfY + h > mMaxHeight)
            newPage();
        out[i] = {page, cursorX, shelfY};
        cursorX += w;
        shelfHeight = std::max(shelfHeight, h);
        Page& p = mPages[static_cast<size_t>(page)];
        p.width = std::max(p.width, cursorX);
        p.height = std::max(p.height, shelfY + shelfHeight);
    }
    for (Page& p : mPages)
    {
        // A used width of 101 rounds up to 104, unless the maximum is smaller.
        p.width = std::min(mMaxWidth, (p.width + 3) / 4 * 4);
        p.height = std::min(mMaxHeight, (p.height + 3) / 4 * 4);
    }
    return out;
}
} // namespace file
