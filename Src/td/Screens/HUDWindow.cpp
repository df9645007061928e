/*
 * Builds a window from one layered layout and draws it. LoadLayout lists the layers through
 * LayersUnder, turns each into a frame record with FillEntry, and files it as an image, a button
 * or a text rectangle. Draw paints images, then buttons, then texts, and stops at the first draw
 * that fails. Every drawn piece goes through the same placement: the window offset plus a scale
 * about (512, 384). Fonts and images are fetched by name, and a missing one is logged once per
 * name through one set shared by all windows. Mouse input is forwarded to the buttons, and
 * CommandAt and IndexAt hit-test them in mButtons order.
 */
#include "HUDWindow.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/Base/Transform2D.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Core/Resource/ResourceManager.h"
#include "TDTextFit.h"
#include "td/SoundTags.h"

#include <algorithm>
#include <set>

namespace
{
// Missing content is reported once per name, not once per frame or per window.
bool FirstReport(const WString& key)
{
    // The set is static and never cleared, so each key is logged at most once while the program
    // runs. The "font:" and "image:" prefixes keep the two kinds apart.
    static std::set<WString> reported;
    return reported.insert(key).second;
}

math::Transform2D PlacedAt(float x, float y, const HUDPlacement& placement)
{
    math::Transform2D t;
    // The point is shifted relative to (512, 384), scaled, and shifted back. For example, x = 612
    // with offset 0 and scale 0.5 gives 100 * 0.5 + 512 = 562.
    t.Translate(x + placement.offsetX - 512.0f, y + placement.offsetY - 384.0f);
    t.Scale(placement.scale);
    t.Translate(512.0f, 384.0f);
    return t;
}
} // namespace

HUDWindow::HUDWindow(render::Render* render) : mRender(render)
{
    mFont = LoadFont(render, DEFAULT_FONT);
    mBigFont = LoadFont(render, BIG_FONT);
}

HUDWindow::HUDWindow(render::Render* render, WStringView layoutName) : HUDWindow(render)
{
    LoadLayout(layoutName);
}

HUDWindow::~HUDWindow() = default;

SharedPtr<render::Font> HUDWindow::LoadFont(render::Render* render, WStringView name)
{
    // Without a renderer no font is requested at all, which suits windows used only for hit
    // testing.
    if (!render)
        return {};
    SharedPtr<render::BMFont> font = resource::ResourceManager::Instance().GetResource<render::BMFont>(name);
    if (!font)
        return {};
    // A font the resource manager returns already loaded is handed back without loading it again.
    if (!font->IsLoaded())
    {
        font->SetRender(render);
        if (font->Load() != VN_OK)
        {
            if (FirstReport(u"font:" + WString(name)))
                VN_LOG(u"HUDWindow: font '%s' cannot be loaded\n", WString(name));
            return {};
        }
    }
    return SharedPtr<render::Font>(font);
}

std::unique_ptr<render::Image> HUDWindow::LoadImage(render::Render* render, WStringView name,
                                                    file::ImageContainer* layout)
{
    if (!render)
        return nullptr;
    std::unique_ptr<render::Image> image;
    if (render->CreateImage(name, layout, image) != VN_OK || !image)
    {
        // The layout name is part of the key, so the same layer missing from two layouts is logged
        // once for each.
        WString where = layout ? layout->GetName() + u":" : WString();
        if (FirstReport(u"image:" + where + WString(name)))
            VN_LOG(u"HUDWindow: image '%s%s' is missing\n", where, WString(name));
        return nullptr;
    }
    return image;
}

WString HUDWindow::LeafName(WStringView layerName)
{
    // For example, "button/sub/ok.png" gives "ok" and "a.b.c" gives "a.b". The dot is searched
    // only in the leaf, so dots in folder names are ignored.
    size_t slash = layerName.find_last_of(u"/\\");
    WStringView leaf = slash == WStringView::npos ? layerName : layerName.substr(slash + 1);
    size_t dot = leaf.rfind(u'.');
    if (dot != WStringView::npos)
        leaf = leaf.substr(0, dot);
    return WString(leaf);
}

std::vector<const base::ImageInfo*> HUDWindow::LayersUnder(const file::ImageContainer& layout,
                                                           WStringView prefix, bool recursive)
{
    const WString p = file::NormalizeLayerPrefix(prefix);
    std::vector<const base::ImageInfo*> out;
    for (int32_t i = 0; i < layout.GetLayerCount(); ++i)
    {
        const base::ImageInfo* info = layout.GetLayer(i);
        // A layer matches when its name starts with the normalised prefix.
        if (!info || info->name.compare(0, p.size(), p) != 0)
            continue;
        // A '/' after the prefix means a subfolder. With an empty prefix, only names with no '/'
        // at all are kept, which is how AddImages gets the top-level layers.
        if (!recursive && info->name.find(u'/', p.size()) != WString::npos)
            continue;
        out.push_back(info);
    }
    return out;
}

std::unique_ptr<file::ImageContainer> HUDWindow::OpenLayout(WStringView layoutName)
{
    std::unique_ptr<file::ImageContainer> layout =
        file::OpenImageContainer(file::FileManager::Instance(), layoutName);
    if (!layout)
        VN_LOG(u"HUDWindow: layout '%s' does not exist\n", WString(layoutName));
    return layout;
}

VNResultEnum HUDWindow::LoadLayout(WStringView layoutName)
{
    std::unique_ptr<file::ImageContainer> layout = OpenLayout(layoutName);
    if (!layout)
        return VN_FAIL;
    LoadLayout(*layout);
    return VN_OK;
}

void HUDWindow::LoadLayout(file::ImageContainer& layout)
{
    // Images are sorted by layer order last, so the base drawing follows the layout's stacking.
    AddImages(layout);
    AddButtons(layout, true);
    AddTextRects(layout, false);
    SortImages();
}

std::map<WString, std::unique_ptr<TDFrameEntry>, std::less<>>
HUDWindow::LoadFolder(file::ImageContainer& layout, WStringView folder)
{
    std::map<WString, std::unique_ptr<TDFrameEntry>, std::less<>> entries;
    for (const base::ImageInfo* info : LayersUnder(layout, folder, false))
    {
        auto entry = std::make_unique<TDFrameEntry>();
        entry->mName = LeafName(info->name);
        FillEntry(*entry, *info, layout, true);
        WString key = entry->mName;
        // When two layers share a leaf name, the later one replaces the earlier in the map.
        entries[key] = std::move(entry);
    }
    return entries;
}

void HUDWindow::FillEntry(TDFrameEntry& entry, const base::ImageInfo& info, file::ImageContainer& layout,
                          bool withImage)
{
    entry.mRect = {info.x, info.y, info.width, info.height};
    // This layer index is the key SortImages orders by.
    entry.mOrder = info.index;
    if (withImage)
        entry.SetImage(LoadImage(mRender, info.name, &layout));
}

void HUDWindow::AddImages(file::ImageContainer& layout)
{
    for (const base::ImageInfo* info : LayersUnder(layout, u"", false))
    {
        const WString& name = info->name;
        auto entry = std::make_unique<TDFrameEntry>();
        // Top-level images keep their whole layer name, extension included, and FindImage and
        // SetFrameVisible compare against that.
        entry->mName = name;
        FillEntry(*entry, *info, layout, true);
        mImages.push_back(std::move(entry));
    }
}

void HUDWindow::AddButtons(file::ImageContainer& layout, bool recursive)
{
    for (const base::ImageInfo* info : LayersUnder(layout, u"button", recursive))
    {
        const WString& name = info->name;
        auto button = std::make_unique<TDButtonFrame>();
        // Nested buttons are named by leaf, so two buttons with the same leaf in different
        // subfolders both exist and give the same command.
        button->mName = LeafName(name);
        FillEntry(*button, *info, layout, true);
        mButtons.push_back(std::move(button));
    }
}

void HUDWindow::AddTextRects(file::ImageContainer& layout, bool fullNames)
{
    for (const base::ImageInfo* info : LayersUnder(layout, u"text", false))
    {
        const WString& name = info->name;
        auto entry = std::make_unique<TDFrameEntry>();
        entry->mName = fullNames ? name : LeafName(name);
        FillEntry(*entry, *info, layout, false);
        WString key = entry->mName;
        // A repeated leaf name overwrites the earlier rectangle.
        mTextRects[key] = std::move(entry);
    }
}

void HUDWindow::SortImages()
{
    // A stable sort keeps layout order among entries with equal mOrder.
    std::stable_sort(mImages.begin(), mImages.end(),
                     [](const auto& a, const auto& b) { return a->mOrder < b->mOrder; });
}

void HUDWindow::SetText(WStringView name, WStringView text)
{
    // mTexts keeps insertion order, which is the order DrawTexts draws them in. Replacing a text
    // keeps its place.
    for (auto& [key, value] : mTexts)
        if (key == name)
        {
            value = WString(text);
            return;
        }
    mTexts.emplace_back(WString(name), WString(text));
}

const WString* HUDWindow::GetText(WStringView name) const
{
    for (const auto& [key, value] : mTexts)
        if (key == name)
            return &value;
    return nullptr;
}

void HUDWindow::SetFrameVisible(WStringView name, bool visible)
{
    for (auto& image : mImages)
        if (image->mName == name)
            image->mVisible = visible;
}

TDFrameEntry* HUDWindow::FindImage(WStringView name)
{
    for (auto& image : mImages)
        if (image->mName == name)
            return image.get();
    return nullptr;
}

TDButtonFrame* HUDWindow::FindLayoutButton(WStringView name)
{
    for (auto& button : mButtons)
        if (button->mName == name)
            return button.get();
    return nullptr;
}

const TDFrameEntry* HUDWindow::FindTextRect(WStringView name) const
{
    // std::less<> lets the view be looked up without building a WString.
    auto it = mTextRects.find(name);
    return it == mTextRects.end() ? nullptr : it->second.get();
}

VNResultEnum HUDWindow::DrawText(render::Graphics& graphics, WStringView name, WStringView text)
{
    const TDFrameEntry* rect = FindTextRect(name);
    // A missing rectangle, an empty text or, below, a missing font returns VN_OK, so Draw carries
    // on with the rest.
    if (!rect || text.empty())
        return VN_OK;
    // Only these three names use the big font. Every other rectangle uses mFont, which a window
    // may change with SetFont.
    const bool big = name == u"caption" || name == u"levelResult" || name == u"campaign";
    render::Font* font = big ? mBigFont.Get() : mFont.Get();
    if (!font)
        return VN_OK;
    render::Font* previous = graphics.GetFont();
    graphics.SetFont(font);
    render::TextLayout layout;
    // The text wraps at the rectangle's width. The height is only passed to tdtextfit::Check.
    layout.maxWidth = float(rect->mRect.width);
    layout.align = render::TEXT_ALIGN_CENTRE;
    tdtextfit::Check("text rectangle", name, font, text, layout, 1.0f, float(rect->mRect.width),
                     float(rect->mRect.height));
    VNResultEnum result = render::DrawText(graphics, text, layout)
                              .Align(2, 2)
                              .Transform(PlacedAt(rect->mRect.CentreX(), rect->mRect.CentreY(), Placement()))
                              .Execute();
    graphics.SetFont(previous);
    return result;
}

std::optional<HUDWindow::FittedText> HUDWindow::FitText(WStringView name, WStringView text) const
{
    const TDFrameEntry* rect = FindTextRect(name);
    if (!rect || !mFont)
        return std::nullopt;
    FittedText fit;
    // Measuring with a default TextLayout, without the rectangle's width, gives the text's
    // one-line size.
    if (mFont->Measure(text, render::TextLayout(), fit.width, fit.height) != VN_OK)
        return std::nullopt;
    const float room = float(rect->mRect.width);
    // For example, text 300 wide in a 200-wide rectangle gives scale 0.667, width 200 and height
    // times 0.667. Narrower text keeps scale 1.
    if (fit.width > room && fit.width > 0.0f)
    {
        fit.scale = room / fit.width;
        fit.width = room;
        fit.height *= fit.scale;
    }
    return fit;
}

VNResultEnum HUDWindow::DrawTextFitted(render::Graphics& graphics, WStringView name, WStringView text)
{
    const std::optional<FittedText> fit = FitText(name, text);
    // FitText already returns nullopt without mFont or the rectangle, so both pointers used below
    // are valid.
    if (!fit || text.empty())
        return VN_OK;
    const TDFrameEntry* rect = FindTextRect(name);
    tdtextfit::Check("counter", name, mFont.Get(), text, render::TextLayout(), fit->scale,
                     float(rect->mRect.width), 0.0f);
    render::Font* previous = graphics.GetFont();
    graphics.SetFont(mFont.Get());
    const HUDPlacement placement = Placement();
    math::Transform2D t;
    // The fit scale is applied first, about the text's own anchor, and then the window placement.
    // A fit of 0.5 under a window scale of 0.8 ends at 0.4.
    t.Scale(fit->scale);
    t.Translate(rect->mRect.CentreX() + placement.offsetX - 512.0f,
                rect->mRect.CentreY() + placement.offsetY - 384.0f);
    t.Scale(placement.scale);
    t.Translate(512.0f, 384.0f);
    VNResultEnum result = render::DrawText(graphics, text).Align(2, 2).Transform(t).Execute();
    graphics.SetFont(previous);
    return result;
}

VNResultEnum HUDWindow::DrawImages(render::Graphics& graphics)
{
    for (const auto& image : mImages)
    {
        // Hidden images and images without a picture (no renderer, or the file is missing) are
        // skipped without an error.
        if (!image->mVisible || !image->mImage)
            continue;
        math::Transform2D t = PlacedAt(float(image->mRect.x), float(image->mRect.y), Placement());
        // The first failure stops the loop, and later images are not drawn.
        if (VNResultEnum r = graphics.DrawImage(*image->mImage).Transform(t).Execute(); r != VN_OK)
            return r;
    }
    return VN_OK;
}

VNResultEnum HUDWindow::DrawButtons(render::Graphics& graphics)
{
    const HUDPlacement placement = Placement();
    for (const auto& button : mButtons)
        if (button->mVisible)
            if (VNResultEnum r = button->Draw(graphics, placement); r != VN_OK)
                return r;
    return VN_OK;
}

VNResultEnum HUDWindow::DrawTexts(render::Graphics& graphics)
{
    for (const auto& [name, text] : mTexts)
        if (VNResultEnum r = DrawText(graphics, name, text); r != VN_OK)
            return r;
    return VN_OK;
}

VNResultEnum HUDWindow::Draw(render::Graphics& graphics)
{
    // Opacity covers all three stages. The colour is reset to opaque white afterwards so that
    // later drawing is not faded.
    graphics.SetColour(1.0f, 1.0f, 1.0f, mOpacity);
    VNResultEnum result = DrawImages(graphics);
    // Each stage runs only if the one before it succeeded.
    if (result == VN_OK)
        result = DrawButtons(graphics);
    if (result == VN_OK)
        result = DrawTexts(graphics);
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    return result;
}

void HUDWindow::Update(float dt)
{
    // mTime adds up every dt. Each button gets the same dt, in list order.
    mTime += dt;
    for (auto& button : mButtons)
        button->Update(dt);
}

void HUDWindow::OnMouseMove(float x, float y)
{
    mMouseX = x;
    mMouseY = y;
    for (auto& button : mButtons)
        button->OnMouseMove(x, y);
}

int HUDWindow::IndexAt(float x, float y)
{
    for (size_t i = 0; i < mButtons.size(); ++i)
        if (mButtons[i]->mRect.Contains(x, y))
            return int(i);
    return -1;
}

WString HUDWindow::CommandAt(float x, float y)
{
    for (const auto& button : mButtons)
        if (button->mVisible && button->mRect.Contains(x, y))
        {
            tz::SoundTags::Instance().Play(u"simple");
            return button->mName;
        }
    return WString();
}
