#pragma once
// Keeps the program to one running copy: a lock file in the user data folder, held while the program
// runs. A second start finds it held, asks the first copy to come to the front and gives up.

#include "Core/Base/Types.h"

#include <string>

namespace app
{
class InstanceLock : base::NoCopy
{
public:
    InstanceLock() = default;
    ~InstanceLock(); // releases the lock

    // True when this process now holds the lock at `pathUtf8`. False when another running copy holds
    // it; that copy is then asked to come to the front. A lock file that cannot be made at all is
    // logged and does not stop the program (true).
    bool Acquire(const std::string& pathUtf8);
    bool IsHeld() const { return mFd >= 0; }

    // Whether a second start asked this copy to come to the front since the last call.
    static bool TakeFrontRequest();

private:
    int mFd = -1;
};
} // namespace app
