#pragma once
// The game's constant names: collider tags and trigger dispatch keys, physics layer names, item
// names of the pickup events, analytics prefixes, key names of the key store, scene names, the
// animation parameter, the language names, the popup terms and the gift names. Every other file
// spells these through here, so a tag or a key is written once.

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/platform/SystemLanguage.h"

class ConstName {
  public:
    ConstName() = delete;

    // Collider tags and trigger dispatch keys.
    static constexpr std::string_view Player_Tag = "Player_Tag";
    static constexpr std::string_view None = "none";
    static constexpr std::string_view ItemTag = "item";
    static constexpr std::string_view DroneMove = "DroneMove";
    static constexpr std::string_view DroneMove2 = "DroneOpen2";
    static constexpr std::string_view DroneOpen2 = "DroneOpen2";
    static constexpr std::string_view SetCamera = "SetCamera";
    static constexpr std::string_view BoxDrone = "BoxDrone";
    static constexpr std::string_view PointSave = "PointSave";
    static constexpr std::string_view GameOver = "GameOver";
    static constexpr std::string_view SetPlayer = "SetPlayer";
    static constexpr std::string_view Buff_Low = "Buff_low";
    static constexpr std::string_view GameWin = "GameWin";
    static constexpr std::string_view Sheriff = "Sheriff";
    static constexpr std::string_view Door = "Door";
    static constexpr std::string_view SetToadSter = "SetToadSter";
    static constexpr std::string_view BiaDan = "BiaDan";
    static constexpr std::string_view RaoChan = "RaoChan";
    static constexpr std::string_view SetBuff = "SetBuff";
    static constexpr std::string_view Drone = "Drone";
    static constexpr std::string_view Ballon = "Ballon";
    static constexpr std::string_view Rac = "Rac";
    // Physics layer names ("Controller" is also the remote control's item name).
    static constexpr std::string_view NullBox = "NullBox";
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view Controller = "Controller";
    // Reserved: nothing compares with them.
    static constexpr std::string_view DungCu = "DungCu";
    static constexpr std::string_view TruMove = "TruMove";

    // Item names of the pickup events ("Bullet" is also the tag of fired bullets).
    static constexpr std::string_view ControllerItem = "Controller";
    static constexpr std::string_view Pinitems = "Pin";
    static constexpr std::string_view GunItem = "Gun";
    static constexpr std::string_view CongItem = "Cong8";
    static constexpr std::string_view HoSoItem = "HoSo";
    static constexpr std::string_view HuyHieuItem = "HuyHieu";
    static constexpr std::string_view DanItem = "Bullet";
    static constexpr std::string_view CardItem = "Card";

    // Analytics event names and prefixes.
    static constexpr std::string_view OpenDoor = "OpenDoor_";
    static constexpr std::string_view StartGame = "StartGame_";
    static constexpr std::string_view PlayGame = "PlayGame_";
    static constexpr std::string_view ShowPopUp = "CountPopUpShow_";
    static constexpr std::string_view CheckInterNet = "CheckInterNet_";
    static constexpr std::string_view CheckRivive = "CheckRivive_";
    static constexpr std::string_view pickup = "pickup_";
    static constexpr std::string_view PICKUP_BULLET_ = "PICKUP_BULLET_";
    static constexpr std::string_view click_button_door = "click_button_Door_Drone_";
    static constexpr std::string_view click_button_keycard = "click_button_Door_keycard";
    static constexpr std::string_view WinGame = "WinGame_";
    static constexpr std::string_view LosedGame = "LosedGame_";
    static constexpr std::string_view Check_SpeedUp_ = "CHECK_SPEEDUP_";
    static constexpr std::string_view RATE_US = "RATE_US_";
    static constexpr std::string_view SHOWPOPUPREWARD = "SHOW_POPUP_REWARD_";
    static constexpr std::string_view CLICK_BUTTON_REWARD_POPUP = "CLICK_BUTTON_REWARD_POPUP_";

    // Key names of the key store.
    static constexpr std::string_view Sensitivity = "Sensitivity";
    static constexpr std::string_view Music = "Music";
    static constexpr std::string_view Sound = "Sound";
    static constexpr std::string_view PointLoadChapter = "PointLoadChapter";
    static constexpr std::string_view CheckSave = "CheckSave";
    static constexpr std::string_view KeyDoor = "KeyDoor";
    static constexpr std::string_view KeyTu = "KeyTu";
    static constexpr std::string_view HuyHieu = "HuyHieu";
    static constexpr std::string_view HoSo = "HoSo";
    static constexpr std::string_view Sung = "Sung";
    static constexpr std::string_view Dan = "Dan";
    static constexpr std::string_view Congtay = "Congtay";
    static constexpr std::string_view CheckLanguage = "CheckLanguage";
    static constexpr std::string_view Language = "Language";
    static constexpr std::string_view CheckFirstLan = "CheckFirstLan";
    static constexpr std::string_view CheckFirstGet = "CheckFirstGet";
    static constexpr std::string_view StartGameCheck = "StartGameCheck_";
    static constexpr std::string_view CountPopup = "CountPopup";
    static constexpr std::string_view DataBook = "DataBook";
    static constexpr std::string_view CheckShowRate = "CheckShowRate";
    static constexpr std::string_view CheckShowRateFirst = "CheckShowRateFirst";
    static constexpr std::string_view DataManhRua = "DataManhRua";
    static constexpr std::string_view DataMayDap = "DataMayDap";
    static constexpr std::string_view DataDoorMap3 = "DataDoorMap3";
    static constexpr std::string_view DataTronVuong = "DataTronVuong";
    static constexpr std::string_view DataKeyCardMap3 = "DataKeyCardMap3";

    // Scene names ("Loading" is build index 0).
    static constexpr std::string_view Loading = "Loading";
    static constexpr std::string_view MenuGame = "MenuGame";
    static constexpr std::string_view Playing = "Playing";

    // The integer animation parameter of every animator.
    static constexpr std::string_view Status = "status";

    // The six display languages.
    static constexpr std::string_view English = "English";
    static constexpr std::string_view Vietnamese = "Vietnamese";
    static constexpr std::string_view Spanish = "Spanish";
    static constexpr std::string_view Portuguese = "Portuguese";
    static constexpr std::string_view Indonesian = "Indonesian";
    static constexpr std::string_view Russian = "Russian";
    // The six in the language popup's order, which is also the order of "CheckLanguage".
    static constexpr std::array<std::string_view, 6> DisplayLanguages = {
        English, Vietnamese, Russian, Spanish, Portuguese, Indonesian};
    // The index of `name` in `DisplayLanguages`, or -1.
    static int DisplayLanguageIndex(std::string_view name);

    // The device's system language mapped to a language name; languages without an entry
    // (Hindi, for one) are absent.
    static const std::map<gw::SystemLanguage, std::string_view>& COUTRY_CODES();
    // The entry for `language`, or the undetermined language's ("English") when it has none.
    static std::string_view ToCountryCode(gw::SystemLanguage language);

    // The gift names a popup request names its gift by, indexed by the items' and doors'
    // `EnumGetGift`.
    static constexpr std::array<std::string_view, 15> CheckWatchAdsPopUp = {
        "X2Speed",    "GetAllPin",      "GetAllCong",  "GetX2Dan",   "GetX1BulletNow",
        "GetHoSoNow", "GetX1HandCuffs", "ShootX2",     "Get1Bullet", "Get1Book",
        "GetX2Book",  "SortAutoX2Book", "RaisePillar", "X2SpeedEle", "SetUpNow",
    };

    // The popup terms: the popup number indexes this list; the term labels the popup in
    // analytics and in the translated texts.
    static constexpr std::array<std::string_view, 38> Name_Popups = {
        "GET_PIN1",
        "GET_PIN2",
        "GET_DIEUKHIEN",
        "GET_1HANDCUFF",
        "GET_1BULLET",
        "GET_1KEYCARD",
        "THE_GUN",
        "THE_BULLET",
        "THE_HUNDCUFFS",
        "THE_CRIMINAL_RECORD",
        "THE_POLICE_BADGE",
        "FULL_EQUIPMENT",
        "LACKE_OF_EQUIPMENT",
        "WHAT_IS_YOURKEYCARD",
        "GLOAMWICK_ASSISTANT",
        "DOUBLE_SHOOT",
        "NO_MORE_BULLET",
        "GET1BOOK",
        "PUTALL",
        "ONECOLOR",
        "DONT_LET",
        "EXIST",
        "DONT_MAKE",
        "JUMP_JUMP",
        "ELEVATOR",
        "GET_1KEY_CARD",
        "BLOCK_AND_BLOCK",
        "FILL_FULL",
        "COLLECT_MONSTER",
        "CLAW",
        "AIM",
        "CHOOES",
        "STUPID",
        "GET1_KEYCARD3",
        "GET1_KEYCARD4",
        "GET1_KEYCARD6",
        "GET1_KEYCARD7",
        "TRONVUONG",
    };
};
