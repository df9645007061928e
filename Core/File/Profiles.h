#pragma once
// file::Profiles: the XML store of player profiles ("profiles.xml" in the user data folder) and the
// choice of the current one. The document is loaded once and kept in memory; callers change it and
// call Save(), which rewrites the whole file. PlayerProgress gives typed access to a profile.

#include "Core/Base/Singletone.h"
#include "Core/Base/Types.h"

#include <tinyxml2.h>

#include <memory>
#include <string>
#include <vector>

namespace file
{
class Profiles : public base::Singletone<Profiles>
{
public:
    // The profile made with a new file, and selected when the last profile is deleted.
    static constexpr WStringView DEFAULT_NAME = u"Player01234567890123456789";
    static constexpr WStringView FILE_NAME = u"profiles.xml";

    // Saves the document if one was loaded.
    ~Profiles() override;

    // The file used by Load and Save; empty (the default) means the user data folder + "profiles.xml".
    // Tests and the headless runner point it at their own file.
    void SetPath(WStringView path) { mPath = WString(path); }
    WString GetPath() const;

    // Reads the file, or starts a new document with the default profile when there is none. A file
    // that cannot be read or parsed is kept beside it as "profiles.xml.bad" (then ".bad1", ".bad2", ...)
    // and a new document is started; both are logged. Always leaves a root and a current profile.
    VNResultEnum Load();
    bool IsLoaded() const { return mRoot != nullptr; }

    // Makes the first profile of that name (case-sensitive) current, appending one when none exists.
    // Loads first when nothing is loaded. Does not save.
    void Select(WStringView name);
    WString GetCurrentName() const;
    // Renames the current profile. Does not save.
    void Rename(WStringView newName);
    // Removes the first profile of that name; when it was current, the first remaining one (or a new
    // default profile) becomes current. Does not save.
    void Delete(WStringView name);
    // Every profile's name in file order.
    std::vector<WString> List() const;

    // Writes the whole document to a temporary file beside the store and renames it over the store,
    // so a crash or a full disk never leaves a half-written file. A stale temporary in the way (a
    // folder, a link) is moved aside first. A failure is logged and raises SaveFailed once until a
    // save succeeds again; the document in memory stays as it is and the next save tries again.
    VNResultEnum Save();

    // Something the player must be told about the store, taken once by the game (a message box).
    enum class Warning
    {
        None,
        SaveFailed,  // progress cannot be saved at the moment; detail: the reason
        FileSetAside // the store could not be read and was kept aside; detail: the name it has now
    };
    struct PendingWarning
    {
        Warning kind = Warning::None;
        WString detail;
    };
    // The oldest warning not yet taken, or kind None; each warning is handed out once.
    PendingWarning TakeWarning();
    // A store larger than this is not read (it is set aside as damaged).
    static constexpr uint64_t MAX_FILE_SIZE = 16u << 20;

    // Changes with every load, selection, rename, deletion and save (every write ends in a save), so
    // that readers can keep what they computed from the document until it changes.
    uint64_t GetGeneration() const { return mGeneration; }

    tinyxml2::XMLDocument* GetDocument() { return mDocument.get(); }
    tinyxml2::XMLElement* GetRoot() { return mRoot; }
    tinyxml2::XMLElement* GetCurrent() { return mCurrent; }

    void GetDependencies(std::vector<base::SingletoneBase*>& out) const override;

    static WString GetName(const tinyxml2::XMLElement* profile);

private:
    void StartAfresh();
    // Moves an unreadable store aside under the first free ".bad" name; returns that name or empty.
    static std::string KeepBadFile(const std::string& path);

    std::unique_ptr<tinyxml2::XMLDocument> mDocument;
    tinyxml2::XMLElement* mRoot = nullptr;    // "Profiles"
    tinyxml2::XMLElement* mCurrent = nullptr; // the current "Profile"
    WString mPath;
    std::vector<PendingWarning> mWarnings;
    uint64_t mGeneration = 0;
    bool mSaveFailing = false; // the last save failed: a further failure raises no new warning
};
} // namespace file
