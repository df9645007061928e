/*
 * Lays out and draws the hover panel. Show and ShowCentred store the text through Take, size it
 * with Measure, and choose the box either next to a point through PlaceFor or in the screen's
 * middle. The stored text alone decides visibility; the box is only changed by the Show calls.
 * Draw paints an opaque dark plate with a one-pixel gold rim and writes the title and each line at
 * TEXT_SCALE, one font line apart, starting PADDING inside the box.
 */
#include "HUDInfoPanel.h"

#include "Core/Base/Log.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Graphics.h"
#include "HUDWindow.h"

#include <algorithm>

namespace
{
// Used only without a font, so the panel still gets a size: a 4-character line measures 36 by 18.
constexpr float kGuessAdvance = 9.0f; // per character, without a font
constexpr float kGuessLine = 18.0f;
} // namespace

HUDInfoPanel::HUDInfoPanel(render::Render* render)
{
    mFont = HUDWindow::LoadFont(render, FONT);
}

void HUDInfoPanel::Show(HUDInfo info, float x, float y, const Box& keepClear)
{
    // An empty info is still stored, which hides the panel, while the old box is kept.
    Take(std::move(info));
    if (mInfo.Empty())
        return;
    float width = 0.0f, height = 0.0f;
    Measure(width, height);
    mBox = PlaceFor(x, y, width, height, keepClear);
}

void HUDInfoPanel::Take(HUDInfo info)
{
    // Each new subject is logged once (not every change of a number under fire): what the player
    // was told can be read back from the log.
    if (!info.Empty() && info.title != mLogged.title)
    {
        WString text = info.title;
        for (const WString& line : info.lines)
            text += u" | " + line;
        VN_LOG(u"Hover panel: %s\n", text);
        mLogged = info;
    }
    mInfo = std::move(info);
}

void HUDInfoPanel::ShowCentred(HUDInfo info)
{
    Take(std::move(info));
    float width = 0.0f, height = 0.0f;
    Measure(width, height);
    // Centred after capping to the screen: a 300 by 100 box lands at x 362, y 334.
    mBox.width = std::min(width, SCREEN_W);
    mBox.height = std::min(height, SCREEN_H);
    mBox.x = (SCREEN_W - mBox.width) / 2.0f;
    mBox.y = (SCREEN_H - mBox.height) / 2.0f;
}

void HUDInfoPanel::Measure(float& width, float& height)
{
    float widest = 0.0f, total = 0.0f;
    auto add = [&](const WString& text)
    {
        float w = kGuessAdvance * float(text.size()), h = kGuessLine;
        if (mFont)
        {
            mFont->Measure(text, render::TextLayout(), w, h);
            w *= TEXT_SCALE;
            // With a font, the measured width is scaled, but each row's height is the scaled font
            // size, not the measured height, matching the step Draw uses between lines.
            h = mFont->GetSize() * TEXT_SCALE;
        }
        widest = std::max(widest, w);
        total += h;
    };
    add(mInfo.title);
    for (const WString& line : mInfo.lines)
        add(line);
    // Example: font size 32, a title and two lines give 3 × 17.6 + 16 = 68.8 in height.
    width = widest + 2.0f * PADDING;
    height = total + 2.0f * PADDING;
}

HUDInfoPanel::Box HUDInfoPanel::PlaceFor(float x, float y, float width, float height, const Box& keepClear)
{
    Box box;
    // Capping the size keeps the clamps below valid, since SCREEN_W − w and SCREEN_H − h stay
    // non-negative.
    box.width = std::min(width, SCREEN_W);
    box.height = std::min(height, SCREEN_H);
    if (!keepClear.Empty())
    {
        const float w = box.width, h = box.height;
        const Box k = keepClear;
        // Order tried: below-right, below-left, above-right and above-left of the point. Then
        // right and left of the box, centred on the point's y, and below and above the box,
        // centred on its x.
        const Box candidates[] = {
            {x + OFFSET, y + OFFSET, w, h},
            {x - OFFSET - w, y + OFFSET, w, h},
            {x + OFFSET, y - OFFSET - h, w, h},
            {x - OFFSET - w, y - OFFSET - h, w, h},
            {k.x + k.width + OFFSET, y - h / 2.0f, w, h},
            {k.x - OFFSET - w, y - h / 2.0f, w, h},
            {x - w / 2.0f, k.y + k.height + OFFSET, w, h},
            {x - w / 2.0f, k.y - OFFSET - h, w, h},
        };
        for (Box c : candidates)
        {
            // Beside the box, the panel may slide along it to stay on the screen.
            c.x = std::clamp(c.x, 0.0f, SCREEN_W - w);
            c.y = std::clamp(c.y, 0.0f, SCREEN_H - h);
            // Overlaps uses strict comparisons, so a candidate that only touches the box's edge is
            // accepted; one covering the point is not, even after the clamp slid it.
            if (!c.Overlaps(k) && !c.Contains(x, y))
                return c;
        }
    }
    // Fallback rule: a point at x 1000 with a box 200 wide would end at 1220, so the box flips to
    // x 1000 − 20 − 200 = 780.
    box.x = x + OFFSET;
    if (box.x + box.width > SCREEN_W)
        box.x = x - OFFSET - box.width;
    box.y = y + OFFSET;
    if (box.y + box.height > SCREEN_H)
        box.y = y - OFFSET - box.height;
    // A box still off the screen after flipping, such as one near a small coordinate, is pushed
    // back onto it.
    box.x = std::clamp(box.x, 0.0f, SCREEN_W - box.width);
    box.y = std::clamp(box.y, 0.0f, SCREEN_H - box.height);
    return box;
}

VNResultEnum HUDInfoPanel::Draw(render::Graphics& graphics)
{
    // Without a font nothing is drawn, though the text and box stay set.
    if (!Visible() || !mFont)
        return VN_OK;
    graphics.SetColour(0.08f, 0.06f, 0.04f, 1.0f);
    // Each later fill and text is attempted only while every earlier step has succeeded; the first
    // failure is what Draw returns.
    VNResultEnum result = graphics.FillRect({mBox.x, mBox.y, mBox.width, mBox.height});
    graphics.SetColour(0.85f, 0.7f, 0.35f, 1.0f);
    // A thin gold rim, as the other plates of the interface have.
    for (const render::RectF& edge : {render::RectF{mBox.x, mBox.y, mBox.width, 1.0f},
                                      render::RectF{mBox.x, mBox.y + mBox.height - 1.0f, mBox.width, 1.0f},
                                      render::RectF{mBox.x, mBox.y, 1.0f, mBox.height},
                                      render::RectF{mBox.x + mBox.width - 1.0f, mBox.y, 1.0f, mBox.height}})
        if (result == VN_OK)
            result = graphics.FillRect(edge);
    render::Font* previous = graphics.GetFont();
    graphics.SetFont(mFont.Get());
    const float line = mFont->GetSize() * TEXT_SCALE;
    float y = mBox.y + PADDING;
    auto write = [&](const WString& text, bool title)
    {
        if (title)
            graphics.SetColour(1.0f, 0.85f, 0.4f, 1.0f);
        else
            graphics.SetColour(1.0f, 0.97f, 0.9f, 1.0f);
        if (result == VN_OK)
            result =
                render::DrawText(graphics, text).Scale(TEXT_SCALE).Translate(mBox.x + PADDING, y).Execute();
        // Lines advance even after a failed write, so the layout of later lines never shifts.
        y += line;
    };
    write(mInfo.title, true);
    for (const WString& text : mInfo.lines)
        write(text, false);
    graphics.SetFont(previous);
    // The font and a white colour are restored for whatever draws next.
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    return result;
}
