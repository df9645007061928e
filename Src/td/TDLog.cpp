#include "TDLog.h"

#include <cstdio>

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
    if (!gLogEnabled)
        return;
    std::fprintf(stderr, "%s\n", line.c_str());
}
