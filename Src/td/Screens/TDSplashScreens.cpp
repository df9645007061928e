/*
 * Shows the logo screens one after another. The constructor reads the logo list through ParseList
 * and loads one entry per name, keeping an entry without a picture when loading fails. Update
 * advances only the current entry through its phases and moves on when that entry is finished.
 * Draw paints the current picture centred, a black cover for the fade and the skip hint. A press
 * moves straight to the next entry.
 */
#include "TDSplashScreens.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/Archiver.h" // Container.h needs it complete
#include "Core/File/Container.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "LocalStrings.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr float kViewWidth = 1024.0f;
constexpr float kViewHeight = 768.0f;
constexpr float kHintY = 745.0f;

std::string_view TrimBlanks(std::string_view s)
{
    // Spaces and tabs only; a line of nothing else gives an empty view.
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string_view> Split(std::string_view s, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Always yields at least one part, and empty parts are kept: "a,,b" gives "a", "", "b", and ""
    // gives one empty part.
    for (size_t at; (at = s.find(separator, start)) != std::string_view::npos; start = at + 1)
        parts.push_back(s.substr(start, at - start));
    parts.push_back(s.substr(start));
    return parts;
}
} // namespace

void SplashEntry::Update(float dt)
{
    mTime += dt;
    const float length = mPhase == FadingIn ? FADE_IN : mPhase == Holding ? HOLD : FADE_OUT;
    // A phase ends once its time is passed; the leftover time is dropped. Even a large step moves
    // on by one phase only. A Finished entry never advances.
    if (mPhase != Finished && mTime > length)
    {
        ++mPhase;
        mTime = 0.0f;
    }
}

std::vector<WString> TDSplashScreens::ParseList(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3); // the file manager drops it too; a list given as text may keep it
    std::vector<WString> names;
    // Example: the line "1; a.png, b.png" loses its spaces to "1;a.png,b.png", its second field is
    // "a.png,b.png", and this gives the names a.png and b.png.
    for (std::string_view rawLine : Split(text, '\n'))
    {
        if (TrimBlanks(rawLine).empty())
            continue;
        std::string line(rawLine);
        line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
        const std::vector<std::string_view> fields = Split(line, ';');
        const std::string_view list = fields.size() > 1 ? fields[1] : std::string_view();
        for (std::string_view name : Split(list, ','))
        {
            // Only the line's last name can still end in the '\r' of a CRLF line end.
            if (!name.empty() && name.back() == '\r')
                name.remove_suffix(1);
            names.push_back(base::FromUtf8(std::string(name)));
        }
    }
    return names;
}

TDSplashScreens::TDSplashScreens(render::Render* render, std::function<void()> onClosed)
    : HUDWindow(render), mOnClosed(std::move(onClosed))
{
    if (!file::FileManager::Instance().FileExists(LIST))
        VN_LOG(u"Splash screens: '%s' is missing; going straight to the main menu\n", WString(LIST));
    for (const WString& name : ParseList(file::ReadTextFile(LIST)))
    {
        if (!file::IsConfinedPath(name))
        {
            VN_LOG(u"Splash screens: '%s' names '%s', which leads out of the logo folder; skipped\n",
                   WString(LIST), name);
            continue;
        }
        // The entry is added before its picture loads, so a failed image still takes its turn as a
        // plain fade. Without a render nothing is loaded and nothing is logged.
        SplashEntry& entry = mEntries.emplace_back();
        const WString path = u"logo/" + name;
        if (mRender && (mRender->CreateImage(path, nullptr, entry.mImage) != VN_OK || !entry.mImage))
        {
            VN_LOG(u"Splash screens: image '%s' not available\n", path);
            entry.mImage.reset();
        }
    }
    mHintFont = LoadFont(mRender, HINT_FONT);
}

void TDSplashScreens::Update(float dt)
{
    HUDWindow::Update(dt);
    if (!mAlive)
        return;
    // Moving on in the same frame that an entry finishes keeps a frame of the finished entry from
    // being drawn.
    if (mCurrent < mEntries.size())
    {
        mEntries[mCurrent].Update(dt);
        if (mEntries[mCurrent].mPhase == SplashEntry::Finished)
            ++mCurrent;
    }
    // An empty list ends the window on its first update.
    if (mCurrent >= mEntries.size())
        mAlive = false;
}

VNResultEnum TDSplashScreens::Draw(render::Graphics& graphics)
{
    if (mCurrent >= mEntries.size())
        return VN_OK;
    const SplashEntry& entry = mEntries[mCurrent];
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    if (entry.mImage)
        if (VNResultEnum r = graphics.DrawImage(*entry.mImage)
                                 .Align(2, 2)
                                 .Translate(kViewWidth / 2.0f, kViewHeight / 2.0f)
                                 .Execute();
            r != VN_OK)
            return r;
    float black = 0.0f;
    // Fade-in example: 0.25 s into its 0.5 s the cover is 1 - 0.25 / 0.5 = 0.5 black. Fade-out
    // goes the other way, from clear to black.
    if (entry.mPhase == SplashEntry::FadingIn)
        black = 1.0f - entry.mTime / SplashEntry::FADE_IN;
    else if (entry.mPhase == SplashEntry::FadingOut)
        black = entry.mTime / SplashEntry::FADE_OUT;
    if (black > 0.0f)
    {
        graphics.SetColour(0.0f, 0.0f, 0.0f, std::min(black, 1.0f));
        if (VNResultEnum r = graphics.FillRect({0.0f, 0.0f, kViewWidth, kViewHeight}); r != VN_OK)
            return r;
    }
    // Reset after the black cover so the hint is drawn in white.
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    if (!mHintFont)
        return VN_OK;
    render::Font* previous = graphics.GetFont();
    graphics.SetFont(mHintFont.Get());
    VNResultEnum result = render::DrawText(graphics, LocalStrings::Instance().Get(u"splash_skip"))
                              .Align(2, 2)
                              .Translate(kViewWidth / 2.0f, kHintY)
                              .Execute();
    // The font is put back so later windows draw in the font they had set.
    graphics.SetFont(previous);
    return result;
}

WString TDSplashScreens::CommandAt(float, float)
{
    if (mCurrent < mEntries.size())
        ++mCurrent;
    // Once past the last entry every later press also answers "done".
    return mCurrent == mEntries.size() ? WString(u"done") : WString();
}

void TDSplashScreens::OnClosed()
{
    if (mOnClosed)
        mOnClosed();
}
