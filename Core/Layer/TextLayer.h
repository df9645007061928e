#pragma once
// layer::TextLayer: a text in its own font, aligned at the layer's origin like render::DrawText.

#include "Core/Layer/Layer.h"
#include "Core/Render/Font.h"
#include "Core/Render/TextLayout.h"

namespace layer
{
class TextLayer : public Layer
{
public:
    TextLayer(SharedPtr<render::Font> font, WString text);

    void SetText(WString text);
    void SetFont(SharedPtr<render::Font> font);
    void SetLayout(const render::TextLayout& layout);
    void SetAlign(int32_t hAlign, int32_t vAlign);
    void SetFitToText(bool fit);
    const WString& GetText() const { return mText; }

    VNResultEnum DrawSelf(render::Graphics& graphics) override;
    void ComputeLocalBounds() override;
    bool HitTestPoint(const math::Vec3&) const override { return true; }
    // Shifts the position so that the text's top-left corner falls on whole pixels.
    void SnapToPixel();

private:
    render::TextLayout EffectiveLayout() const;
    // The aligned box of the measured text; empty without font or text.
    math::Box3 MeasureBox() const;

    SharedPtr<render::Font> mFont;
    WString mText;
    render::TextLayout mLayout;
    int32_t mHAlign = 0;
    int32_t mVAlign = 0;
    bool mFitToText = true;
};
} // namespace layer
