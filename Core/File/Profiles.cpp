#include "Core/File/Profiles.h"

#include "Core/Base/Log.h"
#include "Core/Base/Stream.h"
#include "Core/Base/StringConv.h"
#include "Core/File/Archiver.h" // FileManager.h needs it complete
#include "Core/File/FileManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace file
{
namespace
{
const char* const ROOT = "Profiles";
const char* const PROFILE = "Profile";
const char* const NAME = "name";
const char* const CURRENT = "currentProfile";

tinyxml2::XMLElement* FindProfile(tinyxml2::XMLElement* root, WStringView name)
{
    for (auto* p = root->FirstChildElement(PROFILE); p; p = p->NextSiblingElement(PROFILE))
        if (Profiles::GetName(p) == name)
            return p;
    return nullptr;
}

// Writes all of `text` to `path` and makes sure it reached the disk.
bool WriteWholeFile(const std::string& path, const std::string_view text, std::string& error)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
    {
        error = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
              ::fsync(::fileno(f)) == 0;
    if (!ok)
        error = std::strerror(errno);
    if (std::fclose(f) != 0 && ok)
    {
        error = std::strerror(errno);
        ok = false;
    }
    return ok;
}
} // namespace

Profiles::~Profiles()
{
    if (mDocument && mRoot)
        Save();
}

WString Profiles::GetPath() const
{
    if (!mPath.empty())
        return mPath;
    UserDataFileContainer* userData = UserDataFileContainer::Peek();
    return (userData ? userData->GetRootPath() : WString()) + WString(FILE_NAME);
}

WString Profiles::GetName(const tinyxml2::XMLElement* profile)
{
    const char* name = profile ? profile->Attribute(NAME) : nullptr;
    return name ? base::FromUtf8(name) : WString();
}

void Profiles::StartAfresh()
{
    mDocument = std::make_unique<tinyxml2::XMLDocument>();
    mRoot = mDocument->NewElement(ROOT);
    mDocument->InsertEndChild(mRoot);
    mCurrent = nullptr;
    Select(DEFAULT_NAME);
}

VNResultEnum Profiles::Load()
{
    const WString path = GetPath();
    const std::string narrow = base::ToNarrow(path, base::CONV_ANSI);
    mDocument.reset();
    mRoot = mCurrent = nullptr;

    std::error_code ec;
    if (!std::filesystem::exists(narrow, ec))
    {
        StartAfresh();
        return VN_OK;
    }

    std::string problem;
    base::FileStream stream;
    auto document = std::make_unique<tinyxml2::XMLDocument>();
    if (stream.Open(narrow, base::FileStream::READ, base::FileStream::OPEN_EXISTING) != VN_OK)
        problem = "it cannot be opened";
    else
    {
        std::vector<uint8_t> bytes = stream.ReadAll();
        stream.Close();
        if (document->Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size()) !=
            tinyxml2::XML_SUCCESS)
            problem = document->ErrorStr() ? document->ErrorStr() : "it is not XML";
        else if (!document->FirstChildElement(ROOT))
            problem = "it has no \"Profiles\" element";
    }

    if (problem.empty())
    {
        mDocument = std::move(document);
        mRoot = mDocument->FirstChildElement(ROOT);
        const char* current = mRoot->Attribute(CURRENT);
        if (current)
            Select(base::FromUtf8(current));
        else // a hand-edited file: keep its first profile rather than inventing a nameless one
            Select(mRoot->FirstChildElement(PROFILE) ? GetName(mRoot->FirstChildElement(PROFILE))
                                                     : WString(DEFAULT_NAME));
        return VN_OK;
    }

    const std::string kept = KeepBadFile(narrow);
    if (kept.empty())
        VN_LOG(u"The profiles file '%s' cannot be read (%s) nor moved aside; starting with a new one.\n",
               path, problem);
    else
        VN_LOG(u"The profiles file '%s' cannot be read (%s); it is kept as '%s' and a new one is started.\n",
               path, problem, kept);
    StartAfresh();
    return VN_OK;
}

std::string Profiles::KeepBadFile(const std::string& path)
{
    std::error_code ec;
    std::string target = path + ".bad";
    for (int32_t i = 1; std::filesystem::exists(target, ec) || std::filesystem::is_symlink(target, ec); ++i)
        target = path + ".bad" + std::to_string(i);
    std::filesystem::rename(path, target, ec);
    return ec ? std::string() : target;
}

void Profiles::Select(WStringView name)
{
    if (!mRoot)
        Load();
    tinyxml2::XMLElement* profile = FindProfile(mRoot, name);
    if (!profile)
    {
        profile = mDocument->NewElement(PROFILE);
        profile->SetAttribute(NAME, base::ToUtf8(name).c_str());
        mRoot->InsertEndChild(profile);
    }
    mCurrent = profile;
    mRoot->SetAttribute(CURRENT, base::ToUtf8(name).c_str());
}

WString Profiles::GetCurrentName() const
{
    return GetName(mCurrent);
}

void Profiles::Rename(WStringView newName)
{
    if (!mCurrent)
        return;
    const std::string utf8 = base::ToUtf8(newName);
    mCurrent->SetAttribute(NAME, utf8.c_str());
    mRoot->SetAttribute(CURRENT, utf8.c_str());
}

void Profiles::Delete(WStringView name)
{
    if (!mRoot)
        return;
    tinyxml2::XMLElement* profile = FindProfile(mRoot, name);
    if (!profile)
        return;
    const bool wasCurrent = profile == mCurrent;
    mRoot->DeleteChild(profile);
    if (!wasCurrent)
        return;
    mCurrent = nullptr;
    tinyxml2::XMLElement* first = mRoot->FirstChildElement(PROFILE);
    Select(first ? GetName(first) : WString(DEFAULT_NAME));
}

std::vector<WString> Profiles::List() const
{
    std::vector<WString> names;
    if (!mRoot)
        return names;
    for (auto* p = mRoot->FirstChildElement(PROFILE); p; p = p->NextSiblingElement(PROFILE))
        names.push_back(GetName(p));
    return names;
}

VNResultEnum Profiles::Save()
{
    if (!mDocument || !mRoot)
        return VN_FAIL; // nothing loaded: never replace the player's file with an empty one
    const WString path = GetPath();
    const std::string narrow = base::ToNarrow(path, base::CONV_ANSI);
    const std::string temporary = narrow + ".tmp";

    tinyxml2::XMLPrinter printer;
    mDocument->Print(&printer);
    std::string error;
    if (WriteWholeFile(temporary, std::string_view(printer.CStr(), size_t(printer.CStrSize() - 1)), error))
    {
        std::error_code ec;
        std::filesystem::rename(temporary, narrow, ec);
        if (!ec)
            return VN_OK;
        error = ec.message();
    }
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    VN_LOG(u"Could not save the profiles to '%s': %s.\n", path, error);
    return VN_FAIL;
}

void Profiles::GetDependencies(std::vector<base::SingletoneBase*>& out) const
{
    // Saved at destruction: the folder it lives in and the log that reports a failed save go after it.
    if (UserDataFileContainer* userData = UserDataFileContainer::Peek())
        out.push_back(userData);
    if (base::MainLog* log = base::MainLog::Peek())
        out.push_back(log);
}
} // namespace file
