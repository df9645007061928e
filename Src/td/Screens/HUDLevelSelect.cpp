/*
 * Lays out the episode's level plates in a grid from the profile's records, with a difficulty tab
 * strip and a title drawn over the layout. The constructor loads the layout's images and its
 * "plate" and "stars_plate" folders, selects the stored difficulty and calls Refresh. Refresh
 * rebuilds each plate's picture, star layers and number. A tab press stores a new difficulty in
 * the progress and calls Refresh again. Update, OnMouseMove and Draw go to the base window, every
 * plate and the tabs, and Draw stops at the first failing result.
 */
#include "HUDLevelSelect.h"

#include "Core/Base/StringConv.h"
#include "Core/Base/Transform2D.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Graphics.h"
#include "LocalStrings.h"
#include "TDTextFit.h"
#include "td/SoundTags.h"
#include "td/TDProgress.h"

#include <string>

namespace
{
WString Number(int value)
{
    return base::FromUtf8(std::to_string(value));
}

const render::Image* ImageOf(const std::map<WString, std::unique_ptr<TDFrameEntry>, std::less<>>& images,
                             WStringView name)
{
    auto it = images.find(name);
    // A name missing from the folder gives null rather than adding an entry to the map.
    return it == images.end() ? nullptr : it->second->mImage;
}

const TDFrameEntry* EntryOf(const std::map<WString, std::unique_ptr<TDFrameEntry>, std::less<>>& images,
                            WStringView name)
{
    auto it = images.find(name);
    return it == images.end() ? nullptr : it->second.get();
}
} // namespace

HUDLevelSelect::HUDLevelSelect(render::Render* render, TDProgress& progress, int episode)
    : HUDWindow(render), mProgress(progress), mEpisode(episode)
{
    mNumberFont = LoadFont(render, BIG_FONT);
    // Without the layout, the image maps stay empty and the tabs are not built; Refresh then uses
    // 110 by 110 plates with null pictures and no star layers.
    if (std::unique_ptr<file::ImageContainer> layout = OpenLayout(LAYOUT))
    {
        LoadLayout(*layout);
        mPlateImages = LoadFolder(*layout, u"plate");
        mStarImages = LoadFolder(*layout, u"stars_plate");
        mTabs.Build(render, *layout, {u"level_tab_0", u"level_tab_1", u"level_tab_2"});
    }
    mTitle = LocalStrings::Instance().Get(u"episode" + Number(episode));
    SetText(u"gems", Number(progress.Gems()));
    mTabs.Select(progress.Difficulty());
    Refresh();
}

void HUDLevelSelect::Refresh()
{
    mOpenLevel = mProgress.OpenLevel(mEpisode);
    const TDFrameEntry* anyPlate = EntryOf(mPlateImages, u"incomplete");
    const int width = anyPlate ? anyPlate->mRect.width : 110;
    const int height = anyPlate ? anyPlate->mRect.height : 110;
    const TDFrameEntry* starPlate = EntryOf(mStarImages, u"plate");
    const TDFrameEntry* star = EntryOf(mStarImages, u"star");
    for (int b = 0; b < LEVELS; ++b)
    {
        HUDPlate& plate = mPlates[size_t(b)];
        // Plates go seven to a row, STEP apart from LEFT,TOP; plate 8 is row 1, column 1, at
        // 207,318.
        plate.mRect = {int(float(b % PER_ROW) * STEP + LEFT), int(float(b / PER_ROW) * STEP + TOP), width,
                       height};
        // Layers and text are cleared first because Refresh runs again on every difficulty change
        // and would otherwise stack them.
        plate.mLayers.clear();
        plate.mText.clear();
        const std::optional<TDLevelResult> record = mProgress.LevelRecord(mEpisode, b);
        Look look = Look::Locked;
        // A stored record decides first: three or more stars is Super, otherwise Complete. Without
        // a record, a level is Open up to and including the open level, and Locked after it.
        if (record)
            look = record->stars >= 3 ? Look::Super : Look::Complete;
        else if (b <= mOpenLevel)
            look = Look::Open;
        mLooks[size_t(b)] = look;
        const WStringView picture = look == Look::Super      ? u"super"
                                    : look == Look::Complete ? u"complete"
                                    : look == Look::Open     ? u"incomplete"
                                                             : u"locked";
        plate.mPicture = ImageOf(mPlateImages, picture);
        plate.mHoverable = look != Look::Locked;
        if (record && starPlate)
        {
            // The star plate is centred under the level plate, with its bottom STARS_BELOW below
            // the plate's bottom; a 110-high plate and a 40-high star plate give py = 110 + 16 -
            // 40 = 86.
            const float px = float(width - starPlate->mRect.width) / 2.0f;
            const float py = float(height) + STARS_BELOW - float(starPlate->mRect.height);
            plate.mLayers.push_back({starPlate->mImage, px, py});
            // At most three stars are added, STAR_STEP apart and each centred vertically in the
            // star plate; a missing star image leaves only the empty star plate.
            for (int i = 0; star && i < std::min(record->stars, 3); ++i)
                plate.mLayers.push_back({star->mImage, px + STAR_STEP * float(i),
                                         py + float(starPlate->mRect.height - star->mRect.height) / 2.0f});
        }
        // Super and Locked plates get no number; only Open and Complete ones show it.
        if (look == Look::Open || look == Look::Complete)
        {
            plate.mText = Number(b + 1);
            plate.mFont = mNumberFont;
            plate.mTextX = float(width) / 2.0f;
            plate.mTextY = float(height) / 2.0f;
            plate.mTextWidth = NUMBER_WIDTH;
        }
    }
}

int HUDLevelSelect::IndexAt(float x, float y)
{
    // The first plate in index order wins, and a point on a plate's edge does not count.
    for (int b = 0; b < LEVELS; ++b)
        if (mPlates[size_t(b)].mRect.ContainsStrictly(x, y))
            return b;
    return -1;
}

void HUDLevelSelect::OnMouseMove(float x, float y)
{
    HUDWindow::OnMouseMove(x, y);
    for (HUDPlate& plate : mPlates)
        plate.OnMouseMove(x, y);
    mTabs.OnMouseMove(x, y);
}

void HUDLevelSelect::OnMouseDown(float x, float y)
{
    // A press outside the tabs does nothing here; the plates do not react to presses in this
    // window.
    const int tab = mTabs.HitTest(x, y);
    if (tab < 0)
        return;
    mTabs.Select(tab);
    // The difficulty is stored before Refresh, so the rebuild reads the progress with the new
    // difficulty already set.
    mProgress.SetDifficulty(tab);
    tz::SoundTags::Instance().Play(u"simple");
    Refresh();
}

void HUDLevelSelect::Update(float dt)
{
    HUDWindow::Update(dt);
    for (HUDPlate& plate : mPlates)
        plate.Update(dt);
    mTabs.Update(dt);
}

VNResultEnum HUDLevelSelect::Draw(render::Graphics& graphics)
{
    VNResultEnum result = HUDWindow::Draw(graphics);
    // The window's opacity fades the tabs, the plates and the title together; opaque white is
    // restored at the end.
    graphics.SetColour(1.0f, 1.0f, 1.0f, mOpacity);
    if (result == VN_OK)
        result = mTabs.Draw(graphics, Placement());
    for (const HUDPlate& plate : mPlates)
        if (result == VN_OK)
            result = plate.Draw(graphics, Placement());
    // The title is as wide as the screen, at the place of the layout's "episode" text.
    if (const TDFrameEntry* at = FindTextRect(u"episode"); at && mNumberFont && result == VN_OK)
    {
        // The number font replaces the current font only for the title and is put back afterwards,
        // so later drawing keeps its own font.
        render::Font* previous = graphics.GetFont();
        graphics.SetFont(mNumberFont.Get());
        render::TextLayout layout;
        layout.maxWidth = TITLE_WIDTH;
        layout.align = render::TEXT_ALIGN_CENTRE;
        tdtextfit::Check("title", u"episode", mNumberFont.Get(), mTitle, layout, 1.0f, TITLE_WIDTH, 0.0f);
        result = render::DrawText(graphics, mTitle, layout)
                     .Align(2, 2)
                     .Translate(at->mRect.CentreX() + mOffsetX, at->mRect.CentreY() + mOffsetY)
                     .Execute();
        graphics.SetFont(previous);
    }
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    return result;
}
