/*
 * Implements the skinned buttons, switch and slider. A button makes a GameControl as its widget
 * layer and attaches a Look mediator. The widget reports state changes through
 * Look::SetVisualState and calls Look::Update every frame, which runs Animate to ease mHover and
 * mPress toward the targets set by the state. The switch reuses this with three images and a trap
 * layer. The slider's Input relays mouse down, captured drag and release into Press, Drag and
 * Release, and its Update into Animate. Press off the knob starts a glide that Animate advances.
 * Values reach the Listener through TrackValue while moving and through ChangeValue when the
 * movement ends.
 */
#include "TesselWidgets.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/File/ImageContainer.h"
#include "Core/Layer/HitTestParam.h"
#include "Core/Layer/LayerDrawState.h"
#include "Core/Layer/ParticlesLayer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/Render.h"
#include "Core/Widget/Frame.h"
#include "Core/Widget/FrameManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

// Snaps to the target when within one step, so it never overshoots. For example, 0.95 with step
// 0.1 toward 1 becomes 1 and returns true, while 0.5 becomes 0.6 and returns false. A zero step
// leaves the value unchanged and returns false, even when it already equals the target.
bool Approach(float& value, float step, float target)
{
    if (std::fabs(value - target) < step)
    {
        value = target;
        return true;
    }
    value += value < target ? step : -step;
    return false;
}

namespace
{
// An eased 0..1 from a linear 0..1: slow at both ends.
float Ease(float t)
{
    // Cosine curve: t 0 gives 0, t 0.5 gives 0.5 and t 1 gives 1, with the change slowest near 0
    // and 1.
    return 0.5f - std::cos(t * std::numbers::pi_v<float>) * 0.5f;
}
} // namespace

// ---- TesselButton ----

TesselButton::TesselButton() : widget::Button(new gui::GameControl(), true)
{
    // GetLayer returns the GameControl handed to the base constructor above, which is why this
    // cast is to that type.
    mControl = static_cast<gui::GameControl*>(GetLayer());
    auto look = std::make_unique<Look>(*this);
    // The raw pointer stays valid after ownership of the Look moves into SetExtra, because the
    // button keeps the Look for its own lifetime.
    mLook = look.get();
    mLook->Attach(this, 0);
    SetExtra(std::move(look));
}

VNResultEnum TesselButton::AddImage(WStringView name, int32_t mode)
{
    layer::ImageLayer* image = nullptr;
    if (VNResultEnum r = mControl->CreateImageLayer(name, mode, nullptr, &image); r != VN_OK)
        return r;
    // Images past the fourth slot still become layers but are not recorded in mImages.
    if (mImageCount < mImages.size())
        mImages[mImageCount++] = image;
    return VN_OK;
}

void TesselButton::CentreOnImages()
{
    const math::Box3& rect = mControl->GetImageRect();
    if (rect.IsEmpty())
        return;
    // Moves the control's origin, which SetScale scales about, to the middle of its images. The
    // children move by the opposite offset, so they stay in place on screen. For example, an image
    // rect spanning x 0..100 moves the control by +50 and each child by -50. An empty rect changes
    // nothing.
    const math::Vec3 centre{(rect.min.x + rect.max.x) * 0.5f, (rect.min.y + rect.max.y) * 0.5f, 0.0f};
    const math::Vec3 at = mControl->GetPosition();
    mControl->SetPosition({at.x + centre.x, at.y + centre.y, 0.0f});
    for (layer::Layer* child : mControl->GetChildren())
    {
        const math::Vec3 p = child->GetPosition();
        child->SetPosition({p.x - centre.x, p.y - centre.y, p.z});
    }
}

VNResultEnum TesselButton::Init(render::Render* render, file::ImageContainer* layout, WStringView normal,
                                WStringView active, WStringView shadow)
{
    mControl->Init(render, layout, false, this, mLook, mControl);
    if (VNResultEnum r = AddImage(normal, gui::LAYER_PLAIN); r != VN_OK)
        return r;
    if (VNResultEnum r = AddImage(active, gui::LAYER_PLAIN); r != VN_OK)
        return r;
    // Only the two looks are centred; the shadow is added afterwards, which is why AddShadow
    // corrects its position.
    CentreOnImages();
    if (VNResultEnum r = AddShadow(shadow); r != VN_OK)
        return r;
    return SetVisualState(0);
}

VNResultEnum TesselButton::AddShadow(WStringView shadow)
{
    layer::ImageLayer* shade = nullptr;
    if (VNResultEnum r = mControl->CreateImageLayer(shadow, gui::LAYER_NOT_HITTABLE, nullptr, &shade);
        r != VN_OK)
        return r;
    const math::Vec3 p = shade->GetPosition(), c = mControl->GetPosition();
    shade->SetPosition({p.x - c.x, p.y - c.y, 0.0f}); // created after centring
    // Index 0 puts the shadow first among the children, under the looks.
    mControl->InsertChild(shade, 0);
    return VN_OK;
}

VNResultEnum TesselButton::SetVisualState(int32_t state)
{
    // A nonzero state shows the active look; Animate additionally treats state 2 as pressed.
    mState = state;
    if (mImages[0])
        mImages[0]->SetVisible(state == 0);
    if (mImages[1])
        mImages[1]->SetVisible(state != 0);
    return VN_OK;
}

void TesselButton::Animate(float dt)
{
    // A full hover sweep takes 1/3 s and a full press sweep 1/5 s; at dt 0.016 the hover step is
    // 0.048.
    Approach(mHover, 3.0f * dt, mState != 0 ? 1.0f : 0.0f);
    Approach(mPress, 5.0f * dt, mState == 2 ? 1.0f : 0.0f);
    if (mImages[1])
        mImages[1]->SetOpacity(mHover);
    if (mImages[0])
        mImages[0]->SetOpacity(mHover > 0.9f ? 1.0f - (mHover - 0.9f) * 10.0f : 1.0f);
    // A full press shrinks the button to 0.95.
    const float s = 1.0f - Ease(mPress) * 0.05f;
    mControl->SetScale({s, s, 1.0f});
}

// ---- TesselSwitchButton ----

VNResultEnum TesselSwitchButton::Init(render::Render* render, file::ImageContainer* layout,
                                      WStringView unselected, WStringView active, WStringView selected,
                                      WStringView shadow)
{
    mControl->Init(render, layout, false, this, mLook, mControl);
    // A click on the selected look is swallowed: the switch is already on.
    if (VNResultEnum r = AddImage(selected, gui::LAYER_TRAP); r != VN_OK)
        return r;
    if (VNResultEnum r = AddImage(unselected, gui::LAYER_PLAIN); r != VN_OK)
        return r;
    if (VNResultEnum r = AddImage(active, gui::LAYER_PLAIN); r != VN_OK)
        return r;
    CentreOnImages();
    if (VNResultEnum r = AddShadow(shadow); r != VN_OK)
        return r;
    SetVisualState(0);
    // Animate(0) applies the opacities at once. With mSelection at 0, the selected look (image 0)
    // starts at opacity 0. A zero step leaves every eased value as it is.
    Animate(0.0f);
    return VN_OK;
}

void TesselSwitchButton::SetSelected(bool selected)
{
    mSelected = selected;
    // Clicks then fall through to the selected look, whose trap swallows them.
    for (size_t i : {size_t(1), size_t(2)})
        if (mImages[i])
        {
            // Clearing the listener and hittability of images 1 and 2 stops them from acting on
            // clicks, which then reach image 0's trap.
            mImages[i]->SetListener(selected ? nullptr : mLook);
            mImages[i]->SetHittable(!selected);
        }
}

VNResultEnum TesselSwitchButton::SetVisualState(int32_t state)
{
    // Unlike the base button, images 1 and 2 switch with the state; image 0 is shown or hidden
    // only through its opacity in Animate.
    mState = state;
    if (mImages[1])
        mImages[1]->SetVisible(state == 0);
    if (mImages[2])
        mImages[2]->SetVisible(state != 0);
    return VN_OK;
}

void TesselSwitchButton::Animate(float dt)
{
    Approach(mHover, 3.0f * dt, mState != 0 ? 1.0f : 0.0f);
    Approach(mPress, 5.0f * dt, mState == 2 ? 1.0f : 0.0f);
    Approach(mSelection, 5.0f * dt, mSelected ? 1.0f : 0.0f);
    const float h = mHover, s = mSelection;
    if (mImages[2])
        mImages[2]->SetOpacity(h * (1.0f - s));
    if (mImages[1])
        mImages[1]->SetOpacity((1.0f - s) * (h > 0.9f ? 1.0f - (h - 0.9f) * 10.0f : 1.0f));
    if (mImages[0])
        mImages[0]->SetOpacity(s < 0.1f ? 10.0f * s : 1.0f);
    // The switch grows to 1.1 with hover, unlike the base button, which shrinks when pressed.
    const float scale = 1.0f + Ease(h) * 0.1f;
    mControl->SetScale({scale, scale, 1.0f});
}

// ---- SliderLayer ----

VNResultEnum SliderLayer::DrawSelf(render::Graphics& graphics)
{
    render::Image* image = GetImage();
    // A zero fill, such as the knob at the very start of the bar, draws nothing.
    if (!image || mDrawWidth <= 0.0f || mDrawHeight <= 0.0f)
        return VN_OK;
    // Through the image layer's own state (transform, opacity), but cut to the filled part.
    const float w = std::min(mDrawWidth, float(image->Width()));
    const float h = std::min(mDrawHeight, float(image->Height()));
    layer::LayerDrawState state(graphics, *this, true);
    return graphics.DrawImage(*image, render::RectF{0.0f, 0.0f, w, h}).Execute();
}

// ---- TesselSlider ----

TesselSlider::TesselSlider() : widget::Slider(new gui::GameControl(), true), mInput(*this)
{
    mControl = static_cast<gui::GameControl*>(GetLayer());
    mInput.SetWidget(this);
    // mInput serves both as the widget's listener and as the control's hit-test listener.
    SetListener(&mInput);
    mControl->SetListener(&mInput);
}

VNResultEnum TesselSlider::Init(render::Render* render, file::ImageContainer* layout, WStringView bar,
                                WStringView knob, WStringView frame)
{
    mControl->Init(render, layout, false, this, &mInput, mControl);
    if (!render || !layout)
        return VN_FAIL;
    std::unique_ptr<render::Image> barImage;
    base::ImageInfo barInfo;
    if (VNResultEnum r = render->CreateImage(bar, layout, barImage, &barInfo); r != VN_OK || !barImage)
    {
        VN_LOG(u"TesselSlider: no image '%s' in '%s'\n", WString(bar), layout->GetName());
        // When CreateImage returns VN_OK but gives no image, VN_FAIL is returned instead.
        return r != VN_OK ? r : VN_FAIL;
    }
    // After release, the unique_ptr no longer holds the image; the pointer goes to the new layer.
    mBar = new SliderLayer(barImage.release(), true);
    mBar->mDrawWidth = float(mBar->GetImage()->Width());
    mBar->mDrawHeight = float(mBar->GetImage()->Height());
    mBar->SetPosition({float(barInfo.x), float(barInfo.y), 0.0f});
    mBar->SetListener(&mInput);
    mControl->AddLayer(mBar, gui::LAYER_PLAIN, nullptr);
    // The bar's left edge; MoveKnob measures the fill width from here.
    mBarX = float(barInfo.x);
    if (VNResultEnum r = mControl->CreateImageLayer(frame, gui::LAYER_PLAIN, nullptr, nullptr); r != VN_OK)
        return r;
    // The holder carries both the knob and the sparkle, so moving the holder moves both of them
    // together.
    mHolder = new layer::Layer();
    mControl->AddLayer(mHolder, gui::LAYER_PLAIN, nullptr);
    if (VNResultEnum r = mControl->CreateImageLayer(knob, gui::LAYER_PLAIN, mHolder, &mKnob); r != VN_OK)
        return r;
    const math::Vec3 knobAt = mKnob->GetPosition();
    const int kw = int(mKnob->GetImage()->Width()), kh = int(mKnob->GetImage()->Height());
    // The knob is offset inside the holder so that its layout position is kept. For example, kw 30
    // and kh 20 put the knob at (-13, -10) and the holder at knobAt + (13, 10), 2 px left of the
    // knob's centre.
    mKnob->SetPosition({float(2 - kw / 2), float(-(kh / 2)), 0.0f});
    mHolder->SetPosition({knobAt.x + float(kw / 2) - 2.0f, knobAt.y + float(kh / 2), 0.0f});
    // Without the effect, mSparkle stays null and Animate skips the sparkle.
    if (std::unique_ptr<render::ParticleEmitter> emitter =
            render::ParticleSystem::Instance().CreateEmitter(SPARKLE))
    {
        emitter->SetLoopMode(1);
        auto* sparkle = new layer::ParticlesLayer();
        mSparkle = new layer::EmitterSet();
        mSparkle->Add(std::move(emitter));
        sparkle->SetEmitters(mSparkle, true);
        mControl->AddLayer(sparkle, gui::LAYER_NOT_HITTABLE, mHolder);
    }
    // The knob's range starts half a knob past the bar's left edge. mMaxX is kept at least 1 above
    // mMinX, so ValueAt never divides by zero. For example, a bar at x 100 that is 200 wide with
    // kw 30 gives a range of 115..283.
    mMinX = mBarX + float(kw / 2);
    mMaxX = std::max(mMinX + 1.0f, mMinX + mBar->mDrawWidth - float(kw) - 2.0f);
    // Tells the listener 1 and moves the knob to mMaxX; in the example above, this fills the bar
    // 183 px wide.
    ChangeValue(1.0f, true);
    return VN_OK;
}

float TesselSlider::Clamp(float x) const
{
    return std::clamp(x, mMinX, mMaxX);
}

float TesselSlider::ValueAt(float x) const
{
    // In the example range 115..283, x 199 gives (199 - 115) / 168 = 0.5.
    return (Clamp(x) - mMinX) / (mMaxX - mMinX);
}

float TesselSlider::KnobX() const
{
    return mHolder ? mHolder->GetPosition().x : mMinX;
}

void TesselSlider::MoveKnob(float x)
{
    if (!mHolder)
        return;
    const math::Vec3 p = mHolder->GetPosition();
    mHolder->SetPosition({x, p.y, p.z});
    // The fill width is the holder's x minus the bar's left edge.
    if (mBar)
        mBar->mDrawWidth = x - mBarX;
}

void TesselSlider::SetValue(float v, bool refresh)
{
    widget::Slider::SetValue(v, true); // clamps; the delegates are not used here
    if (refresh)
        MoveKnob(mMinX + (mMaxX - mMinX) * GetValue());
}

void TesselSlider::ChangeValue(float v, bool refresh)
{
    // Clamping comes first, so the listener sees the same value that gets stored.
    v = std::clamp(v, 0.0f, 1.0f);
    if (mSliderListener)
        mSliderListener->OnSliderChanged(this, v);
    SetValue(v, refresh);
}

void TesselSlider::TrackValue(float v, bool refresh)
{
    v = std::clamp(v, 0.0f, 1.0f);
    if (mSliderListener)
        mSliderListener->OnSliderTracking(this, v);
    SetValue(v, refresh);
}

void TesselSlider::Press(float x, float y)
{
    const math::Vec3 at = mHolder ? mHolder->GetPosition() : math::Vec3();
    const float kw = mKnob ? float(mKnob->GetImage()->Width()) : 0.0f;
    const float kh = mKnob ? float(mKnob->GetImage()->Height()) : 0.0f;
    // A hit within half the knob's size around the holder counts as on the knob.
    const bool onKnob = std::fabs(x - at.x) <= kw * 0.5f && std::fabs(y - at.y) <= kh * 0.5f;
    mDragging = true;
    if (onKnob)
    {
        // Pressing on the knob starts no glide (duration 0). mGrab keeps the pointer's offset from
        // the holder so the knob does not jump to the pointer.
        mStartX = mTargetX = at.x;
        mDuration = mElapsed = 0.0f;
        mGrab = x - at.x;
        return;
    }
    mGrab = 0.0f;
    mStartX = at.x;
    mTargetX = Clamp(x);
    // A press off the knob glides there at GLIDE_SPEED; a 100 px distance takes 0.5 s.
    mDuration = std::fabs(mTargetX - mStartX) / GLIDE_SPEED;
    mElapsed = 0.0f;
    if (mDuration <= 0.0f)
        mDuration = 0.0f; // already there: the release reports it
}

void TesselSlider::Drag(float x)
{
    if (!mDragging)
        return;
    const float to = Clamp(x - mGrab);
    // During a glide, dragging only moves the glide's target; the glide keeps running from
    // mStartX.
    if (IsGliding())
    {
        mTargetX = to;
        return;
    }
    MoveKnob(to);
    TrackValue(ValueAt(to), false);
}

void TesselSlider::Release(float x)
{
    // A release during a glide sets no value here. The glide's end in Animate then reports
    // ChangeValue, because mDragging is false by then.
    if (mDragging && !IsGliding())
    {
        const float to = Clamp(x - mGrab);
        MoveKnob(to);
        ChangeValue(ValueAt(to), false);
    }
    mDragging = false;
}

void TesselSlider::Animate(float dt)
{
    if (mSparkle)
    {
        const bool sparkling = IsHovered() || IsCaptured() || IsGliding();
        // Emitter states change only when the sparkle condition flips, not on every frame.
        if (sparkling != mSparkling)
            for (size_t i = 0; i < mSparkle->GetCount(); ++i)
                mSparkle->Get(i)->SetState(sparkling ? render::ParticleEmitter::STATE_PLAYING
                                                     : render::ParticleEmitter::STATE_FINISHING);
        mSparkling = sparkling;
        mSparkle->Update(dt);
    }
    // The knob's press shrink reaches its full value in 0.1 s and is held only while dragging
    // without a glide.
    Approach(mPressAnim, 10.0f * dt, mDragging && !IsGliding() ? 1.0f : 0.0f);
    if (mKnob)
    {
        const float s = 1.0f - mPressAnim * 0.05f;
        mKnob->SetScale({s, s, 1.0f});
    }
    if (!IsGliding())
        return;
    // At the glide's end, the knob lands exactly on the target. A held pointer still reports
    // tracking; otherwise the final value goes to the listener.
    if (Approach(mElapsed, dt, mDuration))
    {
        mElapsed = mDuration = 0.0f;
        MoveKnob(mTargetX);
        if (mDragging)
            TrackValue(ValueAt(mTargetX), false);
        else
            ChangeValue(ValueAt(mTargetX), false);
        return;
    }
    // The eased fraction of the elapsed time places the knob; halfway through the time puts it
    // halfway along.
    const float x = mStartX + (mTargetX - mStartX) * Ease(mElapsed / mDuration);
    MoveKnob(x);
    TrackValue(ValueAt(x), false);
}

VNResultEnum TesselSlider::Input::Update(widget::Widget*, float dt)
{
    mOwner.Animate(dt);
    return VN_OK;
}

void TesselSlider::Input::FillCapture(layer::HitTestParam& p)
{
    widget::Frame* frame = mOwner.GetFrame();
    if (!frame || !frame->GetManager())
        return;
    // Captured events come in the control's space, where the bar and the knob lie.
    widget::MouseCapture capture;
    capture.widget = &mOwner;
    capture.layer = mOwner.mControl;
    // The point is converted from the hit layer into the control's space, the same space Press
    // uses, so captured drag and release x values line up with it.
    capture.point =
        layer::Layer::WorldToLocal(mOwner.mControl, layer::Layer::LocalToWorld(p.listenerLayer, p.point));
    frame->GetManager()->SetCapture(capture);
}

VNResultEnum TesselSlider::Input::OnWidgetMouseDown(layer::HitTestParam& p, const layer::OnMouseDown&)
{
    const math::Vec3 at =
        layer::Layer::WorldToLocal(mOwner.mControl, layer::Layer::LocalToWorld(p.listenerLayer, p.point));
    mOwner.Press(at.x, at.y);
    // Marks the press as handled.
    p.status = layer::HIT_HANDLED;
    return VN_OK;
}

VNResultEnum TesselSlider::Input::OnCapturedMouseDrag(const widget::MouseCapture& capture,
                                                      const math::Vec3& point)
{
    mOwner.Drag(point.x);
    return WidgetListener::OnCapturedMouseDrag(capture, point);
}

VNResultEnum TesselSlider::Input::OnCapturedMouseUp(const widget::MouseCapture& capture,
                                                    const math::Vec3& point, int32_t button)
{
    mOwner.Release(point.x);
    return WidgetListener::OnCapturedMouseUp(capture, point, button);
}
