// The splash screens' "logo/logo.ini" list.
#include "FuzzSupport.h"
#include "td/Screens/TDSplashScreens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each returned name is touched so that every string the parser produced gets read.
    for (const WString& name : TDSplashScreens::ParseList(fuzz::Text(data, size)))
        (void)name.size();
    return 0;
}
