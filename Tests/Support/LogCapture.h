#pragma once
// For tests that read what was logged: a log output that appends every entry, as UTF-8, to a string.

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"

#include <string>

namespace testsupport
{
class CaptureOutput : public base::LogOutput
{
public:
    explicit CaptureOutput(std::string* text) : mText(text) {}
    void Write(WStringView text) override { *mText += base::ToUtf8(text); }

private:
    std::string* mText;
};
} // namespace testsupport
