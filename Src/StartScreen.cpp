/*
 * Loads the start screen's fonts, then draws the loading image, one sample line per loaded font
 * and a line with the last input event and the typed text. Init must run before Draw. Draw reads
 * mFonts and mFontNames, which Init fills together, so index i refers to the same font in both.
 * The input handlers only rewrite mLastInput or edit mTyped, and the next Draw shows the change.
 */
#include "StartScreen.h"

#include "Core/Base/Format.h"
#include "Core/Base/Log.h"
#include "Core/File/Path.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Resource/ResourceManager.h"

namespace
{
// Typed text stops growing at 40 characters; later characters are dropped, not the oldest ones.
constexpr size_t MAX_TYPED = 40;
} // namespace

VNResultEnum StartScreen::Init(render::Render& render, const render::Image* loadingImage, WStringView caption)
{
    mLoadingImage = loadingImage;
    mCaption = WString(caption);
    // Clearing first makes a second Init replace the font list instead of appending to it.
    mFonts.clear();
    mFontNames.clear();
    for (WStringView name : FONT_NAMES)
    {
        SharedPtr<render::BMFont> font =
            resource::ResourceManager::Instance().GetResource<render::BMFont>(name);
        // A name the resource manager does not return is skipped without a log line; only a failed
        // Load is logged.
        if (!font)
            continue;
        font->SetRender(&render);
        if (!font->IsLoaded() && font->Load() != VN_OK)
        {
            VN_LOG(u"Start screen: font '%s' not available\n", name);
            continue;
        }
        // Both vectors are pushed together, so a skipped font leaves no gap and the indices stay
        // aligned.
        mFonts.push_back(font);
        mFontNames.push_back(file::GetFileName(name));
    }
    return VN_OK;
}

VNResultEnum StartScreen::Draw(render::Graphics& graphics, const framework::ScreenRect& rect)
{
    VNResultEnum result = VN_OK;
    if (mLoadingImage)
    {
        graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
        if ((result = graphics.DrawImage(*mLoadingImage).Translate(rect.x, rect.y).Execute()) != VN_OK)
            return result;
    }
    float y = rect.y + 24.0f;
    for (size_t i = 0; i < mFonts.size(); ++i)
    {
        render::Font* font = mFonts[i].Get();
        graphics.SetFont(font);
        graphics.SetColour(1.0f, 0.9f, 0.5f, 1.0f);
        // Only the first font's line carries the caption; the others show a fixed sample of
        // letters and digits.
        WString line = i == 0 ? mCaption + u"  " + mFontNames[i] : mFontNames[i] + u"  Gemhold 0123456789";
        if ((result = render::DrawText(graphics, line).Translate(rect.x + 32.0f, y).Execute()) != VN_OK)
            return result;
        // The next line starts at the font's line advance plus a 6 px gap; for example, an advance
        // of 40 moves y down by 46.
        y += font->GetLineAdvance() + 6.0f;
    }
    // With no fonts loaded, only the loading image is drawn.
    if (!mFonts.empty())
    {
        graphics.SetFont(mFonts.front().Get());
        graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
        WString line = mLastInput + u"  [" + mTyped + u"]";
        render::TextLayout layout;
        // Wraps within the rect, leaving a 32 px margin on each side.
        layout.maxWidth = rect.width - 64.0f;
        if ((result =
                 render::DrawText(graphics, line, layout).Translate(rect.x + 32.0f, y + 12.0f).Execute()) !=
            VN_OK)
            return result;
    }
    graphics.SetFont(nullptr);
    return VN_OK;
}

VNResultEnum StartScreen::Note(WStringView what, const input::Point& point, int32_t value)
{
    // For example, Note(u"wheel", (10, 20), -120) gives "wheel -120 at (10.0, 20.0)".
    mLastInput = base::FormatText(u"%s %d at (%.1f, %.1f)", what, value, point.x, point.y);
    return VN_OK;
}

VNResultEnum StartScreen::OnMouseDown(const input::Point& point, int32_t button)
{
    return Note(u"mouse down", point, button);
}

VNResultEnum StartScreen::OnMouseUp(const input::Point& point, int32_t button)
{
    return Note(u"mouse up", point, button);
}

VNResultEnum StartScreen::OnMouseDoubleClick(const input::Point& point, int32_t button)
{
    return Note(u"double click", point, button);
}

VNResultEnum StartScreen::OnMouseWheel(const input::Point& point, int32_t delta)
{
    return Note(u"wheel", point, delta);
}

VNResultEnum StartScreen::OnKeyDown(int32_t key)
{
    mLastInput = base::FormatText(u"key down %d", key);
    return VN_OK;
}

VNResultEnum StartScreen::OnKeyUp(int32_t key)
{
    mLastInput = base::FormatText(u"key up %d", key);
    return VN_OK;
}

VNResultEnum StartScreen::OnChar(WChar character)
{
    // Character 8 (backspace) removes the last typed character and leaves an empty string as it
    // is; other characters below 32 are ignored.
    if (character == 8)
    {
        if (!mTyped.empty())
            mTyped.pop_back();
    }
    else if (character >= 32 && mTyped.size() < MAX_TYPED)
        mTyped.push_back(character);
    return VN_OK;
}
