#pragma once
// Packs rectangles into as few atlas pages as fit: shelves of rows, tallest rectangles first. The
// result depends only on the input, so generated atlases are byte-for-byte reproducible.

#include <vector>

namespace file
{
class AtlasPacker
{
public:
    struct Placement
    {
        int page = -1; // -1: larger than a page, not placed
        int x = 0;
        int y = 0;
    };
    struct Page
    {
        int width = 0;
        int height = 0;
    };

    // Pages are at most maxWidth x maxHeight; `padding` empty pixels surround every rectangle so that
    // filtering never samples a neighbour.
    AtlasPacker(int maxWidth, int maxHeight, int padding);

    // Places rectangles of the given sizes (width, height), in input order of the result.
    std::vector<Placement> Pack(const std::vector<std::pair<int, int>>& sizes);
    // The pages of the last Pack, each trimmed to the area it uses (rounded up to a multiple of 4).
    const std::vector<Page>& Pages() const { return mPages; }

private:
    int mMaxWidth;
    int mMaxHeight;
    int mPadding;
    std::vector<Page> mPages;
};
} // namespace file
