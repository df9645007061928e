/*
 * Test helpers for hit testing. MaskImageData fills a 32-bit texture and its hit mask from a
 * per-pixel predicate. MakeImage turns that data into a headless texture owned by an Image.
 * RecordingListener appends a tag for each event to a log the test owns, and writes a fixed status
 * into the event so the test decides whether it counts as handled. Tests build images first,
 * attach listeners, dispatch events, then read the shared log and the listeners' last point and
 * layer.
 */
#pragma once
// Shared helpers for layer and widget tests: images with a known hit mask on the headless renderer,
// and a listener that records what reached it.

#include "Core/Layer/HitTestListener.h"
#include "Core/Layer/Layer.h"
#include "Core/Render/Image.h"
#include "Core/Render/ImageData.h"
#include "Core/Render/RenderHeadless.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace layer::test
{
// Pixels opaque where `opaque(x, y)` says so.
class MaskImageData : public render::ImageData
{
public:
    // The size goes into the base-class fields that Fill loops over; 4 bytes per pixel matches the
    // single uint32_t written per pixel.
    MaskImageData(int32_t w, int32_t h, std::function<bool(int32_t, int32_t)> opaque)
        : mOpaque(std::move(opaque))
    {
        mWidth = w;
        mHeight = h;
        mBytesPerPixel = 4;
    }
    // Pixels come only from the predicate, so the stream and name are ignored and Init always
    // succeeds.
    VNResultEnum Init(base::Stream&, const WString&) override { return VN_OK; }
    VNResultEnum Fill(uint32_t pitch, uint8_t* destination, std::vector<uint8_t>& hitMask) override
    {
        // Every pixel is written, and its mask bit is set only when the predicate says opaque.
        for (int32_t y = 0; y < mHeight; ++y)
            for (int32_t x = 0; x < mWidth; ++x)
            {
                bool on = mOpaque(x, y);
                // Pitch is in bytes, so the row offset is added to the byte pointer before the
                // cast, and x then steps in whole pixels; with pitch 256, (3, 2) lands at byte 512
                // plus 12.
                auto* px = reinterpret_cast<uint32_t*>(destination + y * pitch) + x;
                *px = on ? 0xFFFFFFFFu : 0x00FFFFFFu;
                // The mask index is row-major on the image width, not the pitch: in a 4-wide
                // image, (1, 2) sets bit 9.
                if (on)
                    render::SetMaskBit(hitMask, static_cast<size_t>(x + y * mWidth));
            }
        return VN_OK;
    }

private:
    std::function<bool(int32_t, int32_t)> mOpaque;
};

// A whole-texture image; all opaque unless told otherwise.
inline std::unique_ptr<render::Image> MakeImage(render::Render& r, int32_t w, int32_t h,
                                                std::function<bool(int32_t, int32_t)> opaque = nullptr)
{
    // A null predicate becomes one that answers true everywhere.
    if (!opaque)
        opaque = [](int32_t, int32_t) { return true; };
    auto image = std::make_unique<render::Image>();
    auto texture = std::make_unique<render::TextureHeadless>(r);
    // The data lives only on the stack, so the texture must take its pixels during
    // CreateFromImage.
    MaskImageData data(w, h, opaque);
    // On failure the caller gets nullptr and must check for it.
    if (texture->CreateFromImage(data) != VN_OK)
        return nullptr;
    // The texture is moved into the image first, and mTexture then borrows from it, so the raw
    // pointer lives exactly as long as the image.
    image->mOwnedTexture = std::move(texture);
    image->mTexture = image->mOwnedTexture.get();
    image->mWidth = static_cast<uint32_t>(w);
    image->mHeight = static_cast<uint32_t>(h);
    return image;
}

// Records every call as "<name>:<kind>[b]" and answers with mStatus.
class RecordingListener : public HitTestListener
{
public:
    // The log is held by reference and must outlive the listener. Several listeners can share one
    // log so the order of calls across them is visible.
    RecordingListener(std::string name, std::vector<std::string>& log, int32_t status = HIT_HANDLED)
        : mName(std::move(name)), mLog(log), mStatus(status)
    {
    }
    VNResultEnum OnMouseDown(HitTestParam& p, const layer::OnMouseDown&) override { return Note(p, "down"); }
    VNResultEnum OnMouseUp(HitTestParam& p, const layer::OnMouseUp&) override { return Note(p, "up"); }
    VNResultEnum OnMouseMove(HitTestParam& p, const layer::OnMouseMove&) override { return Note(p, "move"); }
    // The bubbled call logs '+' or '-' from handledBelow. It leaves the status, mLastPoint and
    // mLastHit untouched.
    VNResultEnum OnMouseDownBubbled(HitTestParam& p, const layer::OnMouseDown&) override
    {
        mLog.push_back(mName + ":downb" + (p.handledBelow ? "+" : "-"));
        return VN_OK;
    }

    // Set only by down, up and move, from the last of them.
    math::Vec3 mLastPoint;
    Layer* mLastHit = nullptr;

private:
    // Stores the event's point and hit layer, then overwrites the event's status with mStatus. It
    // returns VN_OK whatever status it writes.
    VNResultEnum Note(HitTestParam& p, const char* kind)
    {
        mLog.push_back(mName + ":" + kind);
        mLastPoint = p.point;
        mLastHit = p.hitLayer;
        p.status = mStatus;
        return VN_OK;
    }
    std::string mName;
    std::vector<std::string>& mLog;
    int32_t mStatus;
};
} // namespace layer::test
