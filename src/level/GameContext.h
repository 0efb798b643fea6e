#pragma once
// The level's singletons as one engine sees them. Each of them enters itself here when it wakes
// and leaves when it is destroyed, next to its static accessor; code of ours reaches the level
// through the context of its own engine (`GameContext::Of(engine())`), so two engines in one
// process (tests, tools) never reach into each other's level.

#include "engine/core/Engine.h"

class EventUi;
class GameController;
class Map1;
class Map2;
class Map3;
class MapController;
class PopUpmanager;
class UiManager;

class GameContext final : public gw::EngineModule {
  public:
    explicit GameContext(gw::Engine& /*engine*/) {}

    // The context of `engine`, made on first use.
    static GameContext& Of(gw::Engine& engine) { return engine.ModuleOrCreate<GameContext>(); }

    GameController* level() const { return level_; }
    UiManager* hud() const { return hud_; }
    EventUi* events() const { return events_; }
    MapController* maps() const { return maps_; }
    PopUpmanager* popUps() const { return popUps_; }
    // The chapter holders, when the scene holds the chapter root and it holds them.
    Map1* map1() const;
    Map2* map2() const;
    Map3* map3() const;

    // A singleton enters when it wakes and leaves when destroyed; a leave by another than the
    // one that entered last (a second copy that woke and went) keeps the one in place.
    void Enter(GameController* c) { level_ = c; }
    void Leave(const GameController* c) { LeaveSlot(level_, c); }
    void Enter(UiManager* c) { hud_ = c; }
    void Leave(const UiManager* c) { LeaveSlot(hud_, c); }
    void Enter(EventUi* c) { events_ = c; }
    void Leave(const EventUi* c) { LeaveSlot(events_, c); }
    void Enter(MapController* c) { maps_ = c; }
    void Leave(const MapController* c) { LeaveSlot(maps_, c); }
    void Enter(PopUpmanager* c) { popUps_ = c; }
    void Leave(const PopUpmanager* c) { LeaveSlot(popUps_, c); }

  private:
    template <class T>
    static void LeaveSlot(T*& slot, const T* c) {
        if (slot == c) slot = nullptr;
    }

    GameController* level_ = nullptr;
    UiManager* hud_ = nullptr;
    EventUi* events_ = nullptr;
    MapController* maps_ = nullptr;
    PopUpmanager* popUps_ = nullptr;
};
