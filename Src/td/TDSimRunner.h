#pragma once
// Plays one level headless from a script and reports its outcome as one JSON object. Used by the
// "tdsim" tool and by the regression tests, so both go through the same path.

#include "TDListener.h"
#include "TDSimScript.h"

#include <string>
#include <vector>

class TDMap;
class TDProgress;

struct TDSimOptions
{
    std::string data; // folder holding "td/"
    int episode = 1;  // from 1
    int level = 1;    // from 1
    int difficulty = 1;
    double dt = 0.02;
    double maxTime = 3600.0;
    std::vector<TDSimCommand> script;
    bool events = false;
    std::vector<int> buy; // upgrade ids: one step of each is bought in the shop before the level
};

class TDSimRunner : public TDListener
{
public:
    // Runs the level; false with `error` when it cannot run (missing or unplayable level, bad folder).
    bool Run(const TDSimOptions& options, TDProgress& progress, std::string& json, std::string& error);

    void OnSound(const std::string& tag) override;
    void OnTutorialEvent(const std::string& event) override;

private:
    bool Apply(TDMap& map, const TDSimCommand& command);
    void Record(const char* kind, const std::string& name);

    struct Event
    {
        double time;
        const char* kind;
        std::string name;
    };
    std::vector<Event> mEvents;
    bool mRecording = false;
    const TDMap* mMap = nullptr;
    double mClock = 0.0; // level game time of what is happening now
};
