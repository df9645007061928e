#pragma once
// gui::PackScreen: the screen of a "--pack" run. It draws nothing; when it is activated it rebuilds
// every pack archive the file manager maps a path prefix to, from the folder of that prefix, in
// prefix order, and stops at the first failure.

#include "Core/Widget/BaseBoard.h"

namespace gui
{
class PackScreen : public widget::BaseBoard
{
public:
    // `packName` is the command-line argument after "--pack"; it is kept but the aliases decide.
    explicit PackScreen(WString packName);

    VNResultEnum OnActivate() override;

    const WString& GetPackName() const { return mPackName; }
    // The result of the last run (VN_OK before the first).
    VNResultEnum GetResult() const { return mResult; }
    int32_t GetBuiltCount() const { return mBuilt; }

private:
    WString mPackName;
    VNResultEnum mResult = VN_OK;
    int32_t mBuilt = 0;
};
} // namespace gui
