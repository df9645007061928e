/*
 * Writes throwaway game data into a test folder and starts a level simulation over it, so screen
 * tests run against known sheets. TDCurrentFolder switches the process's working folder for its
 * lifetime and puts the old one back in its destructor, so relative "td/..." reads land in the
 * test folder. TDRecordingListener keeps every sound tag and tutorial event in arrival order for
 * later membership checks. TDScreenFixture builds level XML from the Spot, Level and IdleWave
 * strings; WriteData puts the sheets and a tower layout on disk, WriteLevel adds the level file
 * and reseeds the random source, and StartMap builds the TDMap. The files must be on disk before
 * StartMap creates the map, since the map loads them then.
 */
#pragma once
// A level session over small sheets and a level written for one test, for the level screen's menus
// and the game session. Towers: 10000 (cost 70, an upgrade 10001 for 60 with one star) and 20000
// (cost 500, more than the budget); spells 3000 and 3004; everything unlocked.

#include "Tests/Src/td/TDTestFolder.h"
#include "td/TDArtLoader.h"
#include "td/TDListener.h"
#include "td/TDMap.h"
#include "td/TDProgressMemory.h"
#include "td/TDRandom.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Makes a folder the current one for its lifetime: the screens read "td/..." from the current folder,
// as the game does from its own.
class TDCurrentFolder
{
public:
    // The old path is read in the initializer, before the switch in the body, so the destructor
    // has the folder that was current before this object.
    explicit TDCurrentFolder(const std::string& folder) : mOld(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~TDCurrentFolder() { std::filesystem::current_path(mOld); }
    // Copying is deleted so that only one object restores the folder; a copy would put the old
    // path back a second time, possibly after a later switch.
    TDCurrentFolder(const TDCurrentFolder&) = delete;
    TDCurrentFolder& operator=(const TDCurrentFolder&) = delete;

private:
    std::filesystem::path mOld;
};

// Records what the simulation reports.
class TDRecordingListener : public TDListener
{
public:
    void OnSound(const std::string& tag) override { sounds.push_back(tag); }
    void OnTutorialEvent(const std::string& event) override { events.push_back(event); }
    // A linear search over every recorded tag: true if any entry matches, however often it was
    // heard or in what order.
    bool Heard(const std::string& tag) const
    {
        return std::find(sounds.begin(), sounds.end(), tag) != sounds.end();
    }
    bool Got(const std::string& event) const
    {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    std::vector<std::string> sounds;
    std::vector<std::string> events;
};

class TDScreenFixture : public ::testing::Test
{
protected:
    // std::to_string writes floats with six decimals, so Spot(100.5f, 50.5f) gives x="100.500000"
    // y="50.500000"; gold and gem costs default to zero.
    static std::string Spot(float x, float y, int gold = 0, int gems = 0)
    {
        return "<spot x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
               "\"><p name=\"cost_gold\" value=\"" + std::to_string(gold) +
               "\"/><p name=\"cost_real\" value=\"" + std::to_string(gems) + "\"/></spot>";
    }
    // A straight path along y = 100 from a spawn at x 0 to a goal at x 1000.
    static std::string Level(const std::string& spots, const std::string& waves, int budget = 100)
    {
        return StraightLevel(spots, waves, budget);
    }
    // A wave whose one unit comes after an hour, so the level keeps running.
    static std::string IdleWave()
    {
        return "<wave spawn=\"-1\" timeout=\"3600\"><u id=\"1\" upgrade=\"1\"/></wave>";
    }

    void WriteData()
    {
        // Each sheet is one or more SheetRow lines, each ending in a newline; only the columns
        // named here are filled.
        folder.Write("td/units_sheet.csv", SheetRow({{col::id, "1"},
                                                     {col::health, "10"},
                                                     {col::strength, "1"},
                                                     {col::speed, "40"},
                                                     {col::cost, "5"},
                                                     {col::parent, "-1"}}) +
                                               "\n");
        // Tower 10000 has a 40 x 60 picture, so the view can find it under the pointer.
        folder.Write("td/towers/t1/layers.xml",
                     "<Layers><Layer name=\"idle/1\" width=\"40\" height=\"60\"/></Layers>");
        // Tower 10001 names 10000 in its parent column, which ties it to 10000 as its upgrade;
        // 10000 and 20000 carry -1 there instead.
        folder.Write("td/towers_sheet.csv", SheetRow({{col::id, "10000"},
                                                      {col::psd, "towers/t1"},
                                                      {col::fps, "10"},
                                                      {col::type, "1"},
                                                      {col::strength, "5"},
                                                      {col::r, "200"},
                                                      {col::cooldown, "1"},
                                                      {col::speed, "-1"},
                                                      {col::parent, "-1"},
                                                      {col::cost, "70"},
                                                      {col::addons, "air"}}) +
                                                "\n" +
                                                SheetRow({{col::id, "10001"},
                                                          {col::type, "1"},
                                                          {col::strength, "8"},
                                                          {col::r, "300"},
                                                          {col::cooldown, "1"},
                                                          {col::speed, "-1"},
                                                          {col::parent, "10000"},
                                                          {col::level, "2"},
                                                          {col::req, "0"},
                                                          {col::levelid, "1"},
                                                          {col::cost, "60"},
                                                          {col::stars, "1"}}) +
                                                "\n" +
                                                SheetRow({{col::id, "20000"},
                                                          {col::type, "1"},
                                                          {col::strength, "5"},
                                                          {col::r, "200"},
                                                          {col::cooldown, "1"},
                                                          {col::speed, "-1"},
                                                          {col::parent, "-1"},
                                                          {col::cost, "500"}}) +
                                                "\n");
        // The ammo rows 3000 and 3004 carry the same ids as the two rows of the spells sheet
        // written below.
        folder.Write("td/ammo_sheet.csv", SheetRow({{col::id, "3000"},
                                                    {col::strength, "4"},
                                                    {col::r, "200"},
                                                    {col::speed, "2"},
                                                    {col::parent, "-1"}}) +
                                              "\n" +
                                              SheetRow({{col::id, "3004"},
                                                        {col::strength, "4"},
                                                        {col::r, "200"},
                                                        {col::speed, "2"},
                                                        {col::parent, "-1"}}) +
                                              "\n");
        folder.Write("td/setup_sheet.csv", "10;0.5");
        // Unlike the other sheets, this one is written as raw text with its own header row
        // starting with "#" rather than through SheetRow.
        folder.Write("td/spells_sheet.csv", "#;id;a;b;cd\ns;3000;i;j;10\ns;3004;i;j;20\n");
        folder.Write("td/unlocks.csv", "0;0;-1\n");
    }

    // Writes the data and level 1 of episode 1; `StartMap` then runs it without a screen.
    void WriteLevel(const std::string& level)
    {
        WriteData();
        folder.Write("td/level_01_01.xml", level);
        // Reseeding here gives every test the same random sequence, whatever earlier tests drew.
        Random01Reset(0);
    }
    void StartMap(const std::string& level)
    {
        WriteLevel(level);
        // The map gets the fixture's progress and a pointer to its listener; both are declared
        // before map, so they are destroyed after it.
        map = std::make_unique<TDMap>(progress, &listener, TDArtLoader::Load());
        // A failed ASSERT_TRUE only returns from StartMap; a caller that goes on must check
        // HasFatalFailure itself or it will use a map whose level did not start.
        ASSERT_TRUE(map->StartLevel(0, 0)) << map->LoadError();
    }

    TDTestFolder folder;
    TDProgressMemory progress;
    TDRecordingListener listener;
    std::unique_ptr<TDMap> map;
};
