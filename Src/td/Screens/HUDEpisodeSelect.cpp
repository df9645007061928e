/*
 * Builds the episode selection window from its layout. Each episode gets a plate whose rectangle
 * and picture come from the "plate_thumbs" folder when present, a lock layer while locked, and a
 * localised title on the scroll below the picture. Hit testing tries the layout's buttons first,
 * then the fixed plate grid, and refuses locked episodes. Mouse moves, updates and drawing go to
 * the window first and then to every plate.
 */
#include "HUDEpisodeSelect.h"

#include "Core/Base/StringConv.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Graphics.h"
#include "LocalStrings.h"

#include <string>

HUDEpisodeSelect::HUDEpisodeSelect(render::Render* render, int gems, const std::array<bool, EPISODES>& locked)
    : HUDWindow(render), mLocked(locked)
{
    // Without a layout the window still builds: the plates keep the fixed default rectangles and
    // get no pictures or lock.
    if (std::unique_ptr<file::ImageContainer> layout = OpenLayout(LAYOUT))
    {
        LoadLayout(*layout);
        mThumbs = LoadFolder(*layout, u"plate_thumbs");
    }
    LocalStrings& strings = LocalStrings::Instance();
    SetText(u"campaign", strings.Get(u"episodes_caption"));
    SetText(u"gems", base::FromUtf8(std::to_string(gems)));
    SharedPtr<render::Font> titleFont = LoadFont(render, TITLE_FONT);
    // The lock image is looked up once and laid over every locked plate.
    const auto lock = mThumbs.find(u"e2_lock");
    for (int i = 0; i < EPISODES; ++i)
    {
        HUDPlate& plate = mPlates[size_t(i)];
        const WString thumb = u"e" + base::FromUtf8(std::to_string(i + 1));
        // Default rectangle from the fixed grid, e.g. episode 1 at x 540, y 147, 297 wide and 396
        // high; a thumbnail found below replaces it.
        plate.mRect = {int(PLATE_X + PLATE_STEP * float(i)), int(PLATE_TOP), int(PLATE_WIDTH),
                       int(PLATE_BOTTOM - PLATE_TOP)};
        if (auto it = mThumbs.find(thumb); it != mThumbs.end())
        {
            plate.mRect = it->second->mRect;
            plate.mPicture = it->second->mImage;
        }
        if (mLocked[size_t(i)] && lock != mThumbs.end())
            plate.mLayers.push_back({lock->second->mImage, float(lock->second->mRect.x - plate.mRect.x),
                                     float(lock->second->mRect.y - plate.mRect.y)});
        // Title keys count from 0 ("episode0"), while thumbnail names count from 1 ("e1").
        plate.mText = strings.Get(u"episode" + base::FromUtf8(std::to_string(i)));
        plate.mFont = titleFont;
        plate.mTextX = float(plate.mRect.width) / 2.0f;
        // The title stands on the scroll under the picture, clear of the picture's frame.
        plate.mTextY = float(plate.mRect.height) + TITLE_GAP + TITLE_HEIGHT / 2.0f;
        plate.mTextWidth = float(plate.mRect.width) - 2.0f * TITLE_INSET;
        plate.mTextHeight = TITLE_HEIGHT;
    }
}

int HUDEpisodeSelect::IndexAt(float x, float y)
{
    if (int button = HUDWindow::IndexAt(x, y); button != -1)
        return button;
    const int episode = PlateAt(x, y);
    // A plate under the point only counts when its episode is unlocked; a locked one gives -1
    // rather than falling through.
    return episode >= 0 && mLocked[size_t(episode)] ? -1 : episode;
}

int HUDEpisodeSelect::PlateAt(float x, float y)
{
    for (int i = 0; i < EPISODES; ++i)
    {
        const float left = PLATE_X + PLATE_STEP * float(i);
        // The bounds are strict, so x = 540 hits neither plate 0 nor plate 1.
        if (left < x && x < left + PLATE_WIDTH && PLATE_TOP < y && y < PLATE_BOTTOM)
            return i;
    }
    return -1;
}

void HUDEpisodeSelect::OnMouseMove(float x, float y)
{
    HUDWindow::OnMouseMove(x, y);
    for (HUDPlate& plate : mPlates)
        plate.OnMouseMove(x, y);
}

void HUDEpisodeSelect::Update(float dt)
{
    HUDWindow::Update(dt);
    for (HUDPlate& plate : mPlates)
        plate.Update(dt);
}

VNResultEnum HUDEpisodeSelect::Draw(render::Graphics& graphics)
{
    VNResultEnum result = HUDWindow::Draw(graphics);
    // Plates are drawn with the window's current opacity; the colour returns to opaque white
    // afterwards.
    graphics.SetColour(1.0f, 1.0f, 1.0f, mOpacity);
    for (const HUDPlate& plate : mPlates)
        if (result == VN_OK)
            result = plate.Draw(graphics, Placement());
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    return result;
}
