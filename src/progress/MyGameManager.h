#pragma once
// The level controller: one play of one level. Reads the chosen mode, character and level from
// the progress record, counts the time down, watches score and health, and ends the level in
// level complete, game over or (free roam) time up; pause, extra time, skip, next, replay and
// main menu. Publishes itself in Instance.
#include <string>
#include <vector>

#include "ads/RewardCode.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Saturating.h"
#include "platform/core/SceneElement.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kits/MapMarker.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/HeroWeapon.h"

class MyGameManager : public platform::Behaviour {
public:
    using SceneObject = platform::SceneObject;
    template <typename T>
    using Handle = platform::Handle<T>;

    // Statics shared with enemies, pickups, weapons and form switches; reset at level start.
    static inline Handle<MyGameManager> Instance;
    static inline int PlayerHealth = 1000;
    static inline bool GameEnd = false;
    static inline bool GamePaused = false;
    static inline int CurPlayerType = 1;
    static inline int PlayerNumber = 1;
    static inline int CurPlayerStatus = 0;
    static inline int LastType = 1;
    static inline bool ChangeEventCall = false;

    // Level data.
    int gameMode = 0;
    int curLevel = 1;
    int curPlayer = 1;
    int totalLevels = 10;
    std::vector<SceneObject> Levels;
    std::vector<std::string> LevelObjectiveText;
    std::vector<float> TimeForEachLevel;
    float myTime = 0.0f;
    std::string Minuts;
    std::string Seconds;
    Handle<platform::Text> TimeForGame;
    int ActualTarget = 0;
    Handle<platform::Text> TargetLeftText;
    Handle<platform::Text> LevelScore;
    SceneObject CointGetText;
    Handle<platform::Slider> PlayerHSlider;
    SceneObject HealthImg;
    platform::AudioClip GunPick;
    platform::AudioClip GPSound;
    std::vector<platform::AudioClip> BtnClickClip;
    Handle<platform::AudioSource> srcBtnClick;

    // Panels.
    SceneObject GamePlayPanel, InstructionPanel, pausePanel, GameOver, LevelComplete, WinWindow,
        TimeUpPanel, ExtraTimePanel, RateUsPanel, newlevelcomplete, TutorialPanel,
        FreeModeDialog, FreeModeLevel;
    SceneObject nextButton, btnSkip;
    SceneObject TouchControls, TouchRig;
    SceneObject VehiclePanel, VehicleCanvas, VehicleCamera;
    SceneObject AirGamePlay, NewFlyingBtns, TransGamePlay;
    SceneObject TransformerCamera, RobotCamera, AnimalCamera, AirCamera, MainCamera;
    SceneObject MiniMap;
    SceneObject EnemyBar;
    SceneObject Env;
    SceneObject SelManager;
    SceneObject AIController;
    Handle<HeroWeapon> hero;
    bool playerfires = false;
    std::vector<Handle<platform::MapMarker>> mm, mm2, mm3;
    SceneObject KillFlyEnemy, KillGroundEnemy, UpperLimit;

    // Forms and conversion rigs. Rig arrays are indexed by mode slot, form arrays by
    // character slot (TrasformerPlayers by mode slot in modes 2-6).
    std::vector<SceneObject> TrasformerPlayers;
    std::vector<SceneObject> CarPlayers, FlyingCars, FlyingLions, LionPlayer;
    std::vector<SceneObject> RotatingTransformer, RoboRotater, FormulaToRobotAnim,
        RobotToLionAnimPlayer, LionToRobotAnimPlayer, RobotToShipAnimPlayer,
        ShipToRobotAnimPlayer;
    SceneObject CarRunning;
    SceneObject CarFlying;
    SceneObject RobotToTruckButton, RobotToLionButton, RobotToSpaceShipButton, LionToRobotButton,
        LionToFlyLionBtn, FlyingLionToLionBtn, FlyCarButton, FlyingCarFiring, CarFiringControlBtn,
        SweatchWeaponButton, btnPauseO;
    platform::AudioClip conversionsound;
    platform::AudioClip RobotToBike;
    Handle<HeroWeapon> findedbull, findedbull2, findedbull3;
    Handle<platform::ThirdPersonCharacter> vr;
    SceneObject CrossHair;
    // Missile buttons and the formula car's powers.
    SceneObject RobotMissilefire, UnlockMisileBtn, BullMissilefireBtn, BullUnlockMisileBtn,
        FormulaMissilefireBtn, FormulaUnlockMisileBtn;
    SceneObject PowerCarPlayers;

    // Hooks.
    void on_create() override;
    void on_enable() override;
    void on_start() override;
    void on_update() override;

    // Operations bound to buttons, animation events and other behaviours.
    void btn_Done();
    void UpdateLevelScore(int val);
    void LevelPoint(int val);
    void btn_pause();
    void btn_resume();
    void BtnExtraTime();
    void ExtraTimeSuccess();
    void ExtraTimeFail();
    void btn_Skip();
    void SuccessSkipVideo();
    void btn_Next();
    void btn_Rate();
    void newnext();
    void btnRateLatter();
    void rateuspanelfalse();
    void btn_Replay();
    void btn_MainMenu();
    void ActiveTutorialPanel();
    void DeActiveTutorialPanel();
    void MakeBoolTrue() { playerfires = true; }
    void MakeBoolFalse() { playerfires = false; }
    void ResetValue() { CurPlayerStatus = 0; }
    void PlaySound(int Index);
    void TargetForEachLevel(int currentlevelon);
    void TargetAssigner();
    void TargetMinus();
    void ActiveWinWindow();

    // Form switching.
    void ConversionBtn();
    void PlayerToOn(int mode);
    void AimLock();
    void ConvertAnimToPlay(int mode);
    void btnCarToTransformer();
    void CarToFlyCar();
    void FlyCarToCar();
    void BtnRobotToLion();
    void BtnRobotToShip();
    void BtnLionToRobot();
    void BtnShipToRobot();
    void LionToFlyingLion();
    void FlyingLionToLion();
    void switchWeapons();
    void Find_bull();
    void Find_Gorilla();
    void FindFlying();
    void assignmaptodragon();
    // The robot's and creatures' attacks, and aiming.
    void CallHandAttackAnim();
    void CallBodyPowerAttackAnim();
    void CallBodyAttackAnim();
    void CallJumpAttackAnim();
    void CallPunchAttackAnim();
    void CallKickAttackAnim();
    void CallLizardAttackAnim();
    void StartAiming();
    void StopAiming();
    // Weapons and missile stocks.
    void RobotFireStart();
    void RobotFireChange();
    void GorillaFires();
    void BullFireChange();
    void FormulaFireChange();
    void FlyingFireStart();
    void TankFireStart();
    void TankFireStop() {}
    void FormulaPower();
    void FormulaPower2();
    void GetExtraMisile();
    void GetBullExtraMisile();
    void GetFormulaExtraMisile();
    void ActiveMisileFire();
    void ActiveBullMisileFire();
    void ActiveFormulaMisileFire();
    void DeActiveMisileFire();
    void DeActiveBullMisileFire();
    void DeActiveFormulaMisileFire();
    // Enemy groups and their minimap markers.
    void FlyEnemiesActive();
    void FlyEnemyMapOn();
    void FlyEnemyMapOff();
    void FlyEnemyOff();
    void LandEnemiesActive();

    /// The robot's third-person follow camera, or null.
    platform::ThirdPersonCamera* third_person_camera() const;
    void set_minimap_target(SceneObject target);

    /// "mm:ss" as the level's clock shows it: minutes with two digits, seconds of the minute
    /// rounded half to even (so 59.6 s shows 00:60).
    static std::string FormatTime(float seconds_left, std::string* minutes = nullptr,
                                  std::string* seconds = nullptr);
    /// Score target of a level number, or -1 outside the table.
    static int TargetOfLevel(int level);

    static void describe(platform::Type<MyGameManager>& t);

private:
    platform::Sequence waitGameOver();
    platform::Sequence waitlevelComplete();
    platform::Sequence WaitTimeUp();
    void StartGameOver();
    static void request_video(RewardCode code);
    void LeaveExtraTimePanel(bool granted);
    void StartLevelComplete();
    void UnlockNextLevel();
    void ReloadCurrentScene();
    void FormKeys();
    void ViewSwitch();
    void RobotToCreature(std::vector<SceneObject>& rigs, bool ship);
    void CreatureToRobot(std::vector<SceneObject>& rigs, bool ship);
    void FlyingTutorial(const char* key);
    void WakeFlyingEnemies();
    SceneObject LiftOff(std::vector<SceneObject>& forms, const char* name, float lift);
    SceneObject Land(std::vector<SceneObject>& forms, const char* name);
    void TakeToTheAir(SceneObject flying);
    SceneObject level_child(int index) const;
    std::vector<Handle<platform::MapMarker>> markers_under(SceneObject group) const;
    bool has_mode_slot() const { return gameMode >= 2 && gameMode <= 6; }
    int mode_slot() const { return platform::sub_saturated(gameMode, 2); }
    int character_slot() const { return platform::sub_saturated(curPlayer, 1); }
    /// The robot form in slot `slot` of TrasformerPlayers, or null with an error.
    SceneObject robot_form(int slot) const {
        return platform::scene_object(*this, TrasformerPlayers, slot, "TrasformerPlayers");
    }
};
