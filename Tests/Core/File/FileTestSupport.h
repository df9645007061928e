#pragma once
// Shared by the file tests: a scratch folder made the current directory for one test (the previous
// current directory comes back afterwards), fresh file singletons, and a capture of the main log.

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/FileManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace filetest
{
inline void Write(const std::string& path, std::string_view bytes)
{
    std::filesystem::path p(path);
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LogCapture : public base::LogOutput
{
public:
    explicit LogCapture(WString& text) : mText(text) {}
    void Write(WStringView text) override { mText += text; }

private:
    WString& mText;
};

class ScratchFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char previous[PATH_MAX];
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        mPrevious = previous;
        char pattern[] = "/tmp/gemhold-file-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mRoot = pattern;
        ASSERT_EQ(chdir(mRoot.c_str()), 0);
        ResetFiles();
        base::MainLog::Instance().AddTextOutput(std::make_unique<LogCapture>(mLog));
    }

    void TearDown() override
    {
        base::MainLog::Instance().CloseOutputs();
        ResetFiles();
        EXPECT_EQ(chdir(mPrevious.c_str()), 0);
        std::error_code error;
        std::filesystem::remove_all(mRoot, error);
    }

    // Drops the singletons so that the next use starts with no aliases and no cached archives.
    static void ResetFiles()
    {
        file::UserDataFileContainer::Destroy();
        file::FileManager::Destroy();
    }

    std::string mRoot; // absolute, no trailing '/'
    std::string mPrevious;
    WString mLog; // everything logged during the test
};
} // namespace filetest
