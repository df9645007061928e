#pragma once
// What the simulation tells the world around it: sounds, tutorial events, effects, popups and HUD
// notices. The game forwards these to its sound system, particles, tutorial and HUD; the headless
// runner records or ignores them. Every operation has a silent default.

#include "TDVec2.h"

#include <string>

class TDListener
{
public:
    virtual ~TDListener() = default;
    // A sound tag was played (whether or not the sheet defines it).
    virtual void OnSound(const std::string& tag) {}
    virtual void OnTutorialEvent(const std::string& event) {}
    // A level was (re)started and stands ready to play, before its start event is sent.
    virtual void OnLevelRestarted() {}
    // A named particle effect or animated sprite started at a point.
    virtual void OnEffect(const std::string& name, TDVec2 pos) {}
    // A floating text: kind 2 the immune icon, kind 4 gold.
    virtual void OnPopup(int kind, const std::string& text, TDVec2 pos) {}
    // A spell button started its cooldown of `seconds`.
    virtual void OnSpellCooldown(int button, float seconds) {}
    virtual void OnSpeedChanged(float speed) {}
};
