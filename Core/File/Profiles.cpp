/*
 * Keeps the profiles XML document in memory and writes it back whole. Load checks that the store
 * is a regular file under the size cap and parses it; on any problem it moves the file aside and
 * starts afresh with the default profile. Select, Rename and Delete edit the tree and the root's
 * currentProfile attribute. Save prints the tree into a ".tmp" beside the store, syncs it and
 * renames it over the store. Load, Select, Rename, Delete and Save each bump mGeneration, and
 * warnings for the game queue in mWarnings until TakeWarning. The destructor saves, which is why
 * the user-data container and the log are listed as dependencies.
 */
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

#include <fcntl.h>
#include <unistd.h>

namespace file
{
namespace
{
const char* const ROOT = "Profiles";
const char* const PROFILE = "Profile";
const char* const NAME = "name";
const char* const CURRENT = "currentProfile";

// Scans only the direct Profile children and returns the first exact match, so a later profile
// with the same name is never found.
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
    // Never through a link: the temporary is always a file of our own.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    // From here on the FILE owns the descriptor and fclose closes it, so close is called only when
    // fdopen failed.
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!f)
    {
        // errno from whichever of open or fdopen failed.
        error = std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // Each step runs only after the previous one succeeds: fflush after a full write, fsync after
    // the flush. The errno of the first failing step is captured just below.
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
              ::fsync(::fileno(f)) == 0;
    if (!ok)
        error = std::strerror(errno);
    // fclose always runs, but its error replaces the message only when every earlier step
    // succeeded, so the first failure's reason is the one kept.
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
    // Nothing is saved when no document was ever loaded, so a store is not created at shutdown.
    if (mDocument && mRoot)
        Save();
}

WString Profiles::GetPath() const
{
    // A path set with SetPath wins. Otherwise the path is the user-data root, or just the bare
    // "profiles.xml" when that container does not exist.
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
    // The whole tree is replaced; Select then appends the default profile and makes it current, so
    // mRoot and mCurrent are both set afterwards.
    mDocument = std::make_unique<tinyxml2::XMLDocument>();
    mRoot = mDocument->NewElement(ROOT);
    mDocument->InsertEndChild(mRoot);
    mCurrent = nullptr;
    Select(DEFAULT_NAME);
}

VNResultEnum Profiles::Load()
{
    ++mGeneration;
    const WString path = GetPath();
    const std::string narrow = base::ToNarrow(path, base::CONV_ANSI);
    // The old document goes first and both element pointers are cleared with it, so no path
    // through Load leaves them pointing into a freed tree.
    mDocument.reset();
    mRoot = mCurrent = nullptr;

    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(narrow, ec);
    // symlink_status counts a dangling link as present, so only a path that is absent altogether
    // starts a new document silently. A dangling link fails the regular-file check below and is
    // set aside.
    if (!std::filesystem::exists(status) && !std::filesystem::is_symlink(status))
    {
        StartAfresh();
        return VN_OK;
    }

    std::string problem;
    base::FileStream stream;
    auto document = std::make_unique<tinyxml2::XMLDocument>();
    // Checked before opening: a FIFO would block and a folder reads as 4 GiB.
    const std::filesystem::file_status target = std::filesystem::status(narrow, ec);
    const uint64_t size =
        std::filesystem::is_regular_file(target) ? std::filesystem::file_size(narrow, ec) : 0;
    if (!std::filesystem::is_regular_file(target))
        problem = "it is not a regular file";
    else if (ec || size > MAX_FILE_SIZE)
        problem = "it is larger than " + std::to_string(MAX_FILE_SIZE >> 20) + " MiB";
    else if (stream.Open(narrow, base::FileStream::READ, base::FileStream::OPEN_EXISTING) != VN_OK)
        problem = "it cannot be opened";
    else
    {
        std::vector<uint8_t> bytes = stream.ReadAll();
        stream.Close();
        // The length is passed explicitly, so the bytes need no terminating NUL.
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
        // If currentProfile names no existing profile, Select appends a new profile of that name.
        const char* current = mRoot->Attribute(CURRENT);
        if (current)
            Select(base::FromUtf8(current));
        else // a hand-edited file: keep its first profile rather than inventing a nameless one
            Select(mRoot->FirstChildElement(PROFILE) ? GetName(mRoot->FirstChildElement(PROFILE))
                                                     : WString(DEFAULT_NAME));
        return VN_OK;
    }

    // When the rename fails, the bad file stays where it is; only the log reports it and no
    // warning is queued.
    const std::string kept = KeepBadFile(narrow);
    if (kept.empty())
        VN_LOG(u"The profiles file '%s' cannot be read (%s) nor moved aside; starting with a new one.\n",
               path, problem);
    else
    {
        VN_LOG(u"The profiles file '%s' cannot be read (%s); it is kept as '%s' and a new one is started.\n",
               path, problem, kept);
        mWarnings.push_back({Warning::FileSetAside, base::FromUtf8(kept)});
    }
    // Load returns VN_OK on every path; a bad store is reported only through the log and
    // mWarnings.
    StartAfresh();
    return VN_OK;
}

std::string Profiles::KeepBadFile(const std::string& path)
{
    std::error_code ec;
    std::string target = path + ".bad";
    // Names held by a file or a dangling link are both skipped. For example, with
    // "profiles.xml.bad" taken, the next tries are "profiles.xml.bad1", ".bad2" and so on.
    for (int32_t i = 1; std::filesystem::exists(target, ec) || std::filesystem::is_symlink(target, ec); ++i)
        target = path + ".bad" + std::to_string(i);
    std::filesystem::rename(path, target, ec);
    // An empty result means nothing was moved.
    return ec ? std::string() : target;
}

void Profiles::Select(WStringView name)
{
    ++mGeneration;
    // The load happens lazily. Load sets mRoot before it calls Select, so this branch does not
    // recurse, and mRoot is set once Load returns.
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
    // The name is written exactly as asked for, which equals the found or appended profile's name.
    mRoot->SetAttribute(CURRENT, base::ToUtf8(name).c_str());
}

WString Profiles::GetCurrentName() const
{
    return GetName(mCurrent);
}

void Profiles::Rename(WStringView newName)
{
    ++mGeneration;
    // mGeneration still moves when there is no current profile.
    if (!mCurrent)
        return;
    const std::string utf8 = base::ToUtf8(newName);
    // Other names are not checked: renaming to an existing name leaves two profiles with that
    // name, and lookups find the earlier one.
    mCurrent->SetAttribute(NAME, utf8.c_str());
    // Keeps currentProfile in step, so a reload selects the same element.
    mRoot->SetAttribute(CURRENT, utf8.c_str());
}

void Profiles::Delete(WStringView name)
{
    ++mGeneration;
    // Unlike Select, this does not load when nothing is loaded.
    if (!mRoot)
        return;
    tinyxml2::XMLElement* profile = FindProfile(mRoot, name);
    if (!profile)
        return;
    const bool wasCurrent = profile == mCurrent;
    // DeleteChild frees the element, which is why wasCurrent is taken before this call.
    mRoot->DeleteChild(profile);
    if (!wasCurrent)
        return;
    mCurrent = nullptr;
    tinyxml2::XMLElement* first = mRoot->FirstChildElement(PROFILE);
    // Deleting the only profile makes Select append a fresh default profile.
    Select(first ? GetName(first) : WString(DEFAULT_NAME));
}

std::vector<WString> Profiles::List() const
{
    std::vector<WString> names;
    // Empty when nothing is loaded; List never loads.
    if (!mRoot)
        return names;
    for (auto* p = mRoot->FirstChildElement(PROFILE); p; p = p->NextSiblingElement(PROFILE))
        names.push_back(GetName(p));
    return names;
}

VNResultEnum Profiles::Save()
{
    ++mGeneration;
    // mGeneration has already moved even when the save is refused.
    if (!mDocument || !mRoot)
        return VN_FAIL; // nothing loaded: never replace the player's file with an empty one
    const WString path = GetPath();
    std::string narrow = base::ToNarrow(path, base::CONV_ANSI);
    std::error_code ec;
    // A store the player linked elsewhere (a synchronised folder, say) is saved where the link
    // leads, so the link stays a link instead of being replaced by a file.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(narrow, ec)))
        if (std::filesystem::path target = std::filesystem::weakly_canonical(narrow, ec); !ec)
            narrow = target.string();
    // The temporary sits beside the real target, so the rename stays within one folder.
    const std::string temporary = narrow + ".tmp";

    // A temporary left behind that is not a plain file (a folder, a link, a FIFO) would make every
    // save fail or write elsewhere: move it aside, keeping whatever it holds.
    const std::filesystem::file_status stale = std::filesystem::symlink_status(temporary, ec);
    // A leftover regular file is not moved; the O_TRUNC open below simply overwrites it.
    if (std::filesystem::exists(stale) && !std::filesystem::is_regular_file(stale))
    {
        const std::string kept = KeepBadFile(temporary);
        if (!kept.empty())
            VN_LOG(u"A stale '%s' was in the way of saving; it is kept as '%s'.\n", temporary, kept);
    }

    tinyxml2::XMLPrinter printer;
    mDocument->Print(&printer);
    std::string error;
    // CStrSize counts the terminating NUL, so the text length is one less.
    if (WriteWholeFile(temporary, std::string_view(printer.CStr(), size_t(printer.CStrSize() - 1)), error))
    {
        std::filesystem::rename(temporary, narrow, ec);
        if (!ec)
        {
            if (mSaveFailing)
                VN_LOG(u"The profiles are saved again to '%s'.\n", path);
            mSaveFailing = false;
            return VN_OK;
        }
        // The rename failed; the temporary is cleaned up below.
        error = ec.message();
    }
    std::error_code ignored;
    // Only a regular file is removed, so a stale folder or link that could not be moved aside is
    // left alone.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(temporary, ignored)))
        std::filesystem::remove(temporary, ignored);
    VN_LOG(u"Could not save the profiles to '%s': %s.\n", path, error);
    // One SaveFailed warning is raised per run of failures; the flag is cleared by the next
    // successful save.
    if (!mSaveFailing)
        mWarnings.push_back({Warning::SaveFailed, base::FromUtf8(error)});
    mSaveFailing = true;
    return VN_FAIL;
}

Profiles::PendingWarning Profiles::TakeWarning()
{
    // A default PendingWarning has kind None and an empty detail.
    if (mWarnings.empty())
        return {};
    PendingWarning first = std::move(mWarnings.front());
    // Warnings are taken from the front, so they come out oldest first.
    mWarnings.erase(mWarnings.begin());
    return first;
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
