#pragma once
// A menu button: a normal and a pressed image shared by all buttons of one style, with a text label.
// Built from the layout group "button/<style>_<name>" (layers "pos" and "label") and the images
// "button/<style>_normal" and "button/<style>_over".

#include "HUDButton.h"

namespace file
{
class ImageContainer;
}

class HUDButtonOver : public HUDButton
{
public:
    // `fullName` is "<style>_<command>", e.g. "b3_resume". The owner sets mLabel (and mFont).
    HUDButtonOver(render::Render* render, file::ImageContainer& layout, WStringView fullName);

    VNResultEnum Draw(render::Graphics& graphics) override;
    void Update(float dt) override;
    // Menu windows look their buttons up themselves.
    bool HitTest(float, float) const override { return false; }
    // Visible and within the current image's rectangle (edges included), shifted by mOffsetX.
    bool Contains(float x, float y) const override;
    void OnMouseDown(float x, float y) override;
    void OnMouseUp(float x, float y) override;
    void OnMouseMove(float x, float y) override;

    WString mStyle;
    TDFrameRect mPosRect;
    TDFrameEntry mNormal; // rectangle = the layer's own; drawn centred on mPosRect
    TDFrameEntry mPressed;
    bool mHasLabel = false;
};
