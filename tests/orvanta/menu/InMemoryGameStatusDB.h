#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "orvanta/menu/ExtraStatusData.h"
#include "orvanta/menu/GameStatusDB.h"

namespace orvanta::menu::testing {

// A progress store held in memory: the level row and the extras rows as plain values,
// and every call written down in order.
class InMemoryGameStatusDB : public GameStatusDB {
public:
    InMemoryGameStatusDB() : GameStatusDB(NoFile{}) {}
    int level() override { return levelRow; }
    void changeLevel(int lvl) override {
        if (beforeChangeLevel) beforeChangeLevel(lvl);
        calls.push_back("changeLevel " + std::to_string(lvl));
        levelRow = lvl;
    }
    void clearExtras() override {
        calls.push_back("clearExtras");
        for (auto& [name, row] : rows) row.isStored = row.isViewed = false;
    }
    void loadExtras() override {
        calls.push_back("loadExtras");
        loaded_ = rows;
    }
    const std::map<std::string, ExtraStatusData>& extras() const override { return loaded_; }
    int extrasLength() const override { return static_cast<int>(loaded_.size()); }
    void modifyExtra(const std::string& name, int viewed, int captured) override {
        calls.push_back("modifyExtra " + name + " " + std::to_string(viewed) + " " + std::to_string(captured));
        rows[name] = ExtraStatusData{name, captured == 1, viewed == 1};
    }
    void updateExtrasTable() override { calls.push_back("updateExtrasTable"); }
    void replaceExtras(const std::vector<ExtraStatusData>& stored) override {
        std::string call = "replaceExtras";
        for (const ExtraStatusData& record : stored) call += " " + record.id + (record.isViewed ? " 1" : " 0");
        calls.push_back(call);
        for (auto& [name, row] : rows) row.isStored = row.isViewed = false;
        for (const ExtraStatusData& record : stored)
            rows[record.id] = ExtraStatusData{record.id, true, record.isViewed};
    }

    // -1: no level row.
    int levelRow = -1;
    std::map<std::string, ExtraStatusData> rows;
    std::vector<std::string> calls;
    // Called with the new level before the row changes, to see what was written first.
    std::function<void(int)> beforeChangeLevel;

private:
    std::map<std::string, ExtraStatusData> loaded_;
};

}  // namespace orvanta::menu::testing
