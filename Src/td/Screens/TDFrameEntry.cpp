/*
 * Frees the entry's image only when the entry owns it, on destruction and on replacement.
 */
#include "TDFrameEntry.h"

#include "Core/Render/Image.h"

TDFrameEntry::~TDFrameEntry()
{
    if (mOwnsImage)
        delete mImage;
}

void TDFrameEntry::SetImage(std::unique_ptr<render::Image> image)
{
    if (mOwnsImage)
        delete mImage;
    mImage = image.release();
    // A null image leaves nothing to delete later.
    mOwnsImage = mImage != nullptr;
}
