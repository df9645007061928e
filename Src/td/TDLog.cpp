/*
 * Forwards simulation log lines to the engine log unless a global flag silences them.
 */
#include "TDLog.h"

#include "Core/Base/Log.h"

namespace
{
bool gLogEnabled = true;
}

void TDSetLogEnabled(bool enabled)
{
    gLogEnabled = enabled;
}

void TDLog(const std::string& line)
{
    if (gLogEnabled)
        VN_LOG(u"%s\n", line);
}
