// tdsim --data DIR --level EPISODE LEVEL [--difficulty 0|1|2] [--dt SECONDS] [--max-time SECONDS]
//       [--script FILE] [--profile FILE] [--buy UPGRADE_ID]... [--events]
// Plays one level headless and prints one JSON object. Exit status 0 whenever the level ran.
// Each --buy buys one step of that upgrade with the profile's gems before the level starts (as the
// shop does); a step that cannot be bought stops the run with a message.

#include "Core/Base/StringConv.h"
#include "Core/File/FileManager.h"
#include "Core/File/Profiles.h"
#include "td/TDDataFiles.h"
#include "td/TDLog.h"
#include "td/TDProgressProfile.h"
#include "td/TDSimRunner.h"

#include <filesystem>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// Prints the caller's reason and then the synopsis to standard error, and returns 2, the status
// main passes back for any bad command line.
int Usage(const std::string& message)
{
    std::fprintf(stderr, "tdsim: %s\n", message.c_str());
    std::fprintf(stderr,
                 "usage: tdsim --data DIR --level EPISODE LEVEL [--difficulty 0|1|2] [--dt SECONDS]\n"
                 "             [--max-time SECONDS] [--script FILE] [--profile FILE] [--buy UPGRADE_ID]...\n"
                 "             [--events]\n");
    return 2;
}

// Accepts only text that strtol consumes to the end and that lies within ±100000, so "12x" fails
// on the trailing 'x', "" fails the first test, and an overflowing value clamped to LONG_MAX falls
// outside the range; on failure value is left unchanged.
bool ParseInt(const char* text, int& value)
{
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || v < -100000 || v > 100000)
        return false;
    value = static_cast<int>(v);
    return true;
}

// Unlike ParseInt, this writes value even when it fails; "inf" is rejected by isfinite and "0" or
// "-1" by the positive test.
bool ParseSeconds(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return *text != '\0' && *end == '\0' && std::isfinite(value) && value > 0.0;
}
} // namespace

int main(int argc, char** argv)
{
    TDSimOptions options;
    std::string scriptPath;
    std::string profilePath;
    bool haveData = false;
    bool haveLevel = false;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        // need(n) is true when n more arguments follow this one; if they are missing, the option
        // matches no branch and is reported by the final else as incomplete, so "--level 3" at the
        // end of the line fails.
        auto need = [&](int n) { return i + n < argc; };
        if (arg == "--data" && need(1))
        {
            options.data = argv[++i];
            haveData = true;
        }
        else if (arg == "--level" && need(2))
        {
            if (!ParseInt(argv[i + 1], options.episode) || !ParseInt(argv[i + 2], options.level) ||
                options.episode < 1 || options.level < 1)
                return Usage("--level takes two numbers counted from 1");
            // Skips both numbers; the loop's own ++i then moves past the second one.
            i += 2;
            haveLevel = true;
        }
        else if (arg == "--difficulty" && need(1))
        {
            if (!ParseInt(argv[++i], options.difficulty) || options.difficulty < 0 || options.difficulty > 2)
                return Usage("--difficulty takes 0, 1 or 2");
        }
        else if (arg == "--dt" && need(1))
        {
            // For example, 0.5 is accepted, while 2 passes ParseSeconds but is still refused by
            // the bound of 1.
            if (!ParseSeconds(argv[++i], options.dt) || options.dt > 1.0)
                return Usage("--dt takes a positive number of seconds, at most 1");
        }
        else if (arg == "--max-time" && need(1))
        {
            if (!ParseSeconds(argv[++i], options.maxTime))
                return Usage("--max-time takes a positive number of seconds");
        }
        else if (arg == "--script" && need(1))
            scriptPath = argv[++i];
        else if (arg == "--profile" && need(1))
            profilePath = argv[++i];
        else if (arg == "--buy" && need(1))
        {
            int id = 0;
            if (!ParseInt(argv[++i], id))
                return Usage("--buy takes an upgrade id");
            options.buy.push_back(id);
        }
        else if (arg == "--events")
            options.events = true;
        else
            return Usage("unknown or incomplete argument '" + arg + "'");
    }
    // Checked only after every argument has been read, so an invalid option is reported before a
    // missing one.
    if (!haveData || !haveLevel)
        return Usage("--data and --level are required");

    if (!scriptPath.empty())
    {
        // Binary mode hands the script bytes to TDSimScript::Parse without newline translation.
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in)
            return Usage("cannot read script '" + scriptPath + "'");
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!TDSimScript::Parse(text.str(), options.script, error))
        {
            std::fprintf(stderr, "tdsim: %s: %s\n", scriptPath.c_str(), error.c_str());
            return 2;
        }
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    // With the error_code overload nothing is thrown; a failed check returns false and is reported
    // the same way as a missing folder.
    if (!fs::is_directory(options.data, ec))
        return Usage("data folder '" + options.data + "' does not exist");
    // Packed data is read through the file manager: "td/" maps to the folder's "data.dat".
    if (!fs::is_directory(fs::path(options.data) / "td", ec) &&
        fs::exists(fs::path(options.data) / "data.dat", ec))
    {
        // Made absolute before it becomes the file manager's current directory; options.data is
        // then emptied, so the "td/" alias is left as the route to the packed data.
        options.data = fs::absolute(options.data, ec).string();
        file::FileManager::Instance().SetCurrentDirectory(base::FromUtf8(options.data));
        file::FileManager::Instance().SetAlias(u"td/", u"data.dat");
        options.data.clear();
    }

    // Never the player's own profiles: a named file, or a fresh temporary one removed afterwards.
    bool temporary = profilePath.empty();
    if (temporary)
        profilePath =
            (fs::temp_directory_path() / ("tdsim_profiles_" + std::to_string(::getpid()) + ".xml")).string();
    else
        profilePath = fs::absolute(profilePath, ec).string();
    // The path must be set before Load so that the store reads the chosen file.
    file::Profiles::Instance().SetPath(base::FromUtf8(profilePath));
    file::Profiles::Instance().Load();

    TDSetLogEnabled(false); // standard output carries the result alone
    int status = 0;
    {
        // These objects live in an inner block, so they are destroyed before Profiles::Destroy
        // saves the store.
        TDProgressProfile progress;
        progress.Progress().SetMode(options.difficulty);
        TDSimRunner runner;
        std::string json;
        std::string error;
        if (runner.Run(options, progress, json, error))
            std::printf("%s\n", json.c_str());
        else
        {
            std::fprintf(stderr, "tdsim: %s\n", error.c_str());
            status = 1;
        }
    }
    file::Profiles::Destroy(); // saves the store
    // Removal errors land in ec and are ignored; the exit status reflects only the run.
    if (temporary)
        fs::remove(profilePath, ec);
    return status;
}
