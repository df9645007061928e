#pragma once
// The level's bullets and spells, updated once per step after the units.

#include "TDBullet.h"
#include "TDView.h"

#include <memory>
#include <vector>

class TDBulletList
{
public:
    void Add(std::unique_ptr<TDBullet> bullet);
    void UpdateAll(float dt);
    void OnTowerRemoved(const TDTower* tower, class TDWaves& waves);
    void OnUnitRemoved(const TDUnit* unit);
    void Clear() { mBullets.clear(); }
    size_t Size() const { return mBullets.size(); }
    TDView<TDBullet> Bullets() const { return mBullets; }

private:
    std::vector<std::unique_ptr<TDBullet>> mBullets;
};
