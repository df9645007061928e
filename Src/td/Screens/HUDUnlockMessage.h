#pragma once
// What a level brings that is new (towers, upgrades, spells), one item after another: its icon and
// a sentence about it. The button shows the next item; after the last the level goes on.

#include "HUDWindow.h"

#include <map>
#include <memory>
#include <vector>

class HUDUnlockMessage : public HUDWindow
{
public:
    static constexpr WStringView LAYOUT = u"td/data/message";
    static constexpr WStringView TEXT_FONT = u"td/data/fonts/main_32_2";

    // Items without an icon in the layout are left out.
    HUDUnlockMessage(render::Render* render, const std::vector<int>& ids);

    // The ids shown, in order, and the one showing now.
    const std::vector<int>& Items() const { return mItems; }
    size_t Current() const { return mCurrent; }

    // "ok" on the button after the last item; the button shows the next item otherwise (empty).
    WString CommandAt(float x, float y) override;
    int IndexAt(float, float) override { return -1; }
    VNResultEnum Draw(render::Graphics& graphics) override;

private:
    void Show(size_t item);

    std::map<WString, std::unique_ptr<TDFrameEntry>, std::less<>> mIcons; // by "id..." leaf name
    std::vector<int> mItems;
    size_t mCurrent = 0;
    WString mButtonText;
};
