/*
 * Builds a menu window from a layout and passes input, updates and drawing on to its buttons.
 * BuildMenu has to run before the buttons exist: it adds the layout's images, makes one button per
 * "button" group in listing order, numbers each by its place, and then adds the text rects.
 * CommandAt turns a point into the name of the first button that contains it.
 */
#include "HUDMenuWindow.h"

#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Font.h"
#include "LocalStrings.h"
#include "td/SoundTags.h"

HUDMenuWindow::HUDMenuWindow(render::Render* render) : HUDWindow(render) {}

VNResultEnum HUDMenuWindow::BuildMenu(WStringView layoutName, WStringView hiddenImage,
                                      const std::function<WStringView(WStringView fullName)>& labelFont)
{
    std::unique_ptr<file::ImageContainer> layout =
        file::OpenImageContainer(file::FileManager::Instance(), layoutName);
    // A missing layout leaves the window with no images, buttons or text rects.
    if (!layout)
    {
        VN_LOG(u"HUDMenuWindow: layout '%s' does not exist\n", WString(layoutName));
        return VN_FAIL;
    }
    AddImages(*layout);
    SortImages();
    if (!hiddenImage.empty())
        SetFrameVisible(hiddenImage, false);
    std::vector<WString> groups;
    layout->ListGroups(u"button", groups, true);
    for (const WString& fullName : groups)
    {
        auto button = std::make_unique<HUDButtonOver>(mRender, *layout, fullName);
        // mIndex is the button's position in mMenuButtons, 0 for the first group listed.
        button->mIndex = int(mMenuButtons.size());
        if (LabelFromStrings(fullName))
            button->mLabel = LocalStrings::Instance().Get(fullName);
        // An empty labelFont leaves each button's font as the button set it.
        if (labelFont)
            button->mFont = LoadFont(mRender, labelFont(fullName));
        mMenuButtons.push_back(std::move(button));
    }
    AddTextRects(*layout, false);
    return VN_OK;
}

VNResultEnum HUDMenuWindow::Draw(render::Graphics& graphics)
{
    VNResultEnum result = HUDWindow::Draw(graphics);
    for (auto& button : mMenuButtons)
        if (result == VN_OK)
            result = button->Draw(graphics);
    return result;
}

void HUDMenuWindow::Update(float dt)
{
    HUDWindow::Update(dt);
    for (auto& button : mMenuButtons)
        button->Update(dt);
}

void HUDMenuWindow::OnMouseMove(float x, float y)
{
    HUDWindow::OnMouseMove(x, y);
    for (auto& button : mMenuButtons)
        button->OnMouseMove(x, y);
}

void HUDMenuWindow::OnMouseDown(float x, float y)
{
    // Presses and releases go to every button, and unlike moves they are not passed to the base
    // window.
    for (auto& button : mMenuButtons)
        button->OnMouseDown(x, y);
}

void HUDMenuWindow::OnMouseUp(float x, float y)
{
    for (auto& button : mMenuButtons)
        button->OnMouseUp(x, y);
}

WString HUDMenuWindow::CommandAt(float x, float y)
{
    for (const auto& button : mMenuButtons)
        if (button->Contains(x, y))
        {
            // The click sound plays only on a hit; an empty string means no button contains the
            // point.
            tz::SoundTags::Instance().Play(u"simple");
            return button->mName;
        }
    return WString();
}

HUDButtonOver* HUDMenuWindow::FindMenuButton(WStringView command) const
{
    // The lookup is by name and the first match wins; the result is null when no button has that
    // command.
    for (const auto& button : mMenuButtons)
        if (button->mName == command)
            return button.get();
    return nullptr;
}
