// The per-monster tables, indexed by Monster::MonsterName. Constant data, filled before
// any scene exists and never written.
#include "game/gameplay/Monster.h"

// The kinds start at 1, so a slot left out of the table below, which C++ fills with 0, would match
// none of them.
const int BOSS = 1;
const int FLY = 2;
const int RUN = 3;

// Slot n of every table here belongs to the same monster, so a new name has to be entered at the
// same place in each, and the order cannot be changed in one alone. The compiler reports too many
// values but not too few. Of the 27 slots, 0 to 6 are bosses, the fliers are 10, 18, 19 and 23 to
// 26, and the other thirteen are runners.
const int MonsterKindArr[kMonsterNameCount] = {
    BOSS, BOSS, BOSS, BOSS, BOSS, BOSS, BOSS,  // 0..6, the bosses of maps 1..7
    RUN,  RUN,  RUN,  FLY,  RUN,  RUN,  RUN,  RUN,  RUN, RUN,
    RUN,  FLY,  FLY,  RUN,  RUN,  RUN,  FLY,  FLY,  FLY, FLY,
};

// The bosses follow 50 + 10 n, so slot 3 holds 80. Among the others slot 18 is the lowest at 10,
// and slots 20 and 21 reach 50, as much as the first boss. The second row starts at slot 7, which
// is the number to add when looking up a value by its place in that row.
const float AttackIndex[kMonsterNameCount] = {
    50, 60, 70, 80, 90, 100, 110,                                  //
    15, 32, 32, 15, 42, 20,  20, 32, 40, 40, 40, 10, 40, 50, 50,  //
    40, 40, 32, 41, 41,
};

// Neither hitMonster nor hitSkill reads a defence value: both take the full damage off the health,
// so raising a number here does not make a monster outlast those hits, while raising its health
// does. The bosses and slots 8 to 14 hold 32, slot 18 holds 10 and the rest 21.
const float DefenceIndex[kMonsterNameCount] = {
    32, 32, 32, 32, 32, 32, 32,                                  //
    21, 32, 32, 32, 32, 32, 32, 32, 21, 21, 21, 10, 21, 21, 21,  //
    21, 21, 21, 21, 21,
};

// hitMonster and hitSkill divide by the value in the monster's slot to get the slider's
// percentage, so each must stay above 0. From 2500 a strike of 60 leaves 2440, which shows as 97.
// Outside the bosses, a plain strike of 50 against this much health finishes all but slots 21 and
// 26, which hold 51 and are left with 1.
const float HeathIndex[kMonsterNameCount] = {
    2500, 4000, 6000, 9000, 12000, 15000, 20000,              //
    11,   32,   30,   32,   40,    22,    22,    42, 41, 21,  //
    41,   15,   41,   41,   51,    41,    30,    35, 41, 51,
};

// The bosses' 32 is stored like the others; their controller flies them by waypoints.
const float SpeedIndex[kMonsterNameCount] = {
    32, 32, 32, 32, 32, 32, 32,                  //
    5,  6,  5,  0,  5,  5,  6,  5, 5, 5, 4, 3,  //
    3,  5,  5,  5,  5,  6,  5,  4,
};

// A boss turns its scoreIndex into gold coins in finishAction, lowered by a seventh for each level
// of chenhLech: 50 with a chenhLech of 2 gives 50 - 100 / 7 = 36 coins, the division dropping its
// fraction, and with 7 or more none. With -6 it gives 50 + 42 = 92. The other kinds drop a single
// pick-up there whatever their score.
const float ScoreIndex[kMonsterNameCount] = {
    50, 60, 70, 80, 90, 100, 110,                                //
    21, 32, 32, 32, 32, 32, 32, 32, 21, 21, 21, 21, 21, 21, 21,  //
    21, 21, 21, 31, 21,
};

// Names repeat on purpose ("bossongdie.png#bossongdie.png" holds one picture for two frame
// times); the lists are played as they stand.
const std::string MonsterFrameName[kMonsterNameCount][3] = {
    {"bossongbay1.png#bossongbay2.png#bossongbay3.png#bossongbay4.png",
     "bossongattack1.png#bossongattack2.png#bossongattack3.png", "bossongdie.png#bossongdie.png"},
    {"bossnhendi1.png#bossnhendi2.png#bossnhendi3.png#bossnhendi4.png",
     "bossnhenkill1.png#bossnhenkill2.png#bossnhenkill3.png", "BossNhen-Die.png#BossNhen-Die.png#BossNhen-Die.png"},
    {"BossMove1.png#BossMove2.png#BossMove3.png#BossMove4.png#BossMove5.png#BossMove6.png",
     "BossCuopSkill1.png#BossCuopSkill2.png#BossCuopSkill3.png#BossCuopSkill4.png#BossCuopSkill5.png#"
     "BossCuopSkill6.png",
     "BossCuopDie1.png#BossCuopDie2.png#BossCuopDie3.png"},
    {"BossTuongMove1.png#BossTuongMove2.png#BossTuongMove3.png#BossTuongMove4.png#BossTuongMove5.png#"
     "BossTuongMove6.png",
     "BossTuongAttack1.png#BossTuongAttack2.png#BossTuongAttack3.png#BossTuongAttack4.png#BossTuongAttack5.png#"
     "BossTuongAttack6.png",
     "BossTuongDie1.png#BossTuongDie2.png#BossTuongDie3.png#BossTuongDie4.png"},
    {"dragon1.png#dragon2.png#dragon3.png#dragon4.png#dragon5.png#dragon6.png#dragon7.png#dragon8.png#dragon9.png#"
     "dragon10.png",
     "dragonfire1.png#dragonfire2.png#dragonfire3.png#dragonfire4.png#dragonfire5.png#dragonfire6.png",
     "dragondeath.png#dragondeath.png#dragondeath.png"},
    {"BossCaoSpace1.png#BossCaoSpace2.png#BossCaoSpace3.png#BossCaoSpace4.png",
     "BossCaoAttack1.png#BossCaoAttack2.png#BossCaoAttack3.png",
     "BossCaoDie1.png#BossCaoDie2.png#BossCaoDie3.png#BossCaoDie4.png"},
    {"bossdragonbay1.png#bossdragonbay2.png#bossdragonbay3.png#bossdragonbay4.png#bossdragonbay5.png#"
     "bossdragonbay6.png#bossdragonbay7.png#bossdragonbay8.png#bossdragonbay9.png#bossdragonbay10.png",
     "bossdragon_attack.png#bossdragon_attack.png", "bossdragondeath.png#bossdragondeath.png"},
    {"nhimtancong3.png#nhimtancong4.png#nhimtancong5.png#nhimtancong6.png#nhimtancong7.png#nhimtancong8.png#"
     "nhimtancong9.png",
     "nhimtancong3.png#nhimtancong4.png#nhimtancong5.png#nhimtancong6.png#nhimtancong7.png#nhimtancong8.png#"
     "nhimtancong9.png",
     "nhimchet1.png#nhimchet2.png#nhimchet3.png#nhimchet4.png#nhimchet5.png#nhimchet6.png"},
    {"hodi1.png#hodi2.png#hodi3.png#hodi4.png#hodi5.png#hodi6.png", "hoattack1.png#hoattack2.png#hoattack3.png",
     "Ho-die.png#Ho-die.png#Ho-die.png"},
    {"gaudi1.png#gaudi2.png#gaudi3.png#gaudi4.png#gaudi5.png#gaudi6.png", "gaukill1.png#gaukill2.png#gaukill3.png",
     "gaudie1.png#gaudie2.png#gaudie3.png#gaudie4.png#gaudie5.png"},
    {"nhendi1.png#nhendi2.png#nhendi3.png#nhendi4.png", "nhendi1.png#nhendi2.png#nhendi3.png#nhendi4.png",
     "nhen-die.png#nhen-die.png#nhen-die.png"},
    {"LinhMove1.png#LinhMove2.png#LinhMove3.png#LinhMove4.png#LinhMove5.png#LinhMove6.png",
     "LinhAttack1.png#LinhAttack2.png#LinhAttack3.png", "LinhDie1.png#LinhDie2.png#LinhDie3.png#LinhDie4.png"},
    {"heodi-1.png#heodi2.png#heodi3.png#heodi4.png", "HeoAttack1.png#HeoAttack2.png",
     "heochet-1.png#heochet-2.png#heochet-3.png#heochet-4.png#heochet-5.png#heochet-6.png#heochet-7.png#"
     "heochet-8.png"},
    {"SoiDi1.png#SoiDi2.png#SoiDi3.png#SoiDi4.png#SoiDi5.png#SoiDi6.png", "SoiSkill1.png#SoiSkill2.png#SoiSkill3.png",
     "SoiDie1.png#SoiDie2.png#SoiDie3.png"},
    {"CuopMove1.png#CuopMove2.png#CuopMove3.png#CuopMove4.png#CuopMove5.png#CuopMove6.png",
     "CuopAttack1.png#CuopAttack2.png", "CuopDie1.png#CuopDie2.png#CuopDie3.png"},
    {"QuanMove1.png#QuanMove2.png#QuanMove3.png#QuanMove4.png#QuanMove5.png#QuanMove6.png",
     "QuanAttack1.png#QuanAttack2.png", "QuanDie1.png#QuanDie2.png#QuanDie3.png#QuanDie4.png"},
    {"RatSpace1.png#RatSpace2.png#RatSpace3.png#RatSpace4.png",
     "RatAttack1.png#RatAttack2.png#RatAttack3.png#RatAttack4.png", "RatDie1.png#RatDie2.png#RatDie3.png"},
    {"SnakeSpace1.png#SnakeSpace2.png#SnakeSpace3.png#SnakeSpace4.png",
     "SnakeAttack1.png#SnakeAttack2.png#SnakeAttack3.png#SnakeAttack4.png",
     "SnakeDie1.png#SnakeDie2.png#SnakeDie3.png#SnakeDie4.png#SnakeDie5.png#SnakeDie6.png"},
    {"ongbay1.png#ongbay2.png#ongbay3.png#ongbay4.png", "ongbay1.png#ongbay2.png#ongbay3.png#ongbay4.png",
     "ong-chet.png#ong-chet.png"},
    {"Doi1.png#Doi2.png#Doi3.png#Doi4.png#Doi5.png#Doi6.png#Doi7.png",
     "Doi1.png#Doi2.png#Doi3.png#Doi4.png#Doi5.png#Doi6.png#Doi7.png", "Doi1.png#Doi7.png"},
    {"cungnu1.png#cungnu2.png#cungnu3.png#cungnu4.png#cungnu5.png", "cungnuAttack1.png#cungnuAttack2.png",
     "cungnudie1.png#cungnudie2.png#cungnudie3.png#cungnudie4.png"},
    {"cainguc1.png#cainguc2.png#cainguc3.png#cainguc4.png#cainguc5.png#cainguc6.png",
     "cainguc_attack1.png#cainguc_attack2.png#cainguc_attack3.png",
     "caingucdie1.png#caingucdie2.png#caingucdie3.png#caingucdie4.png"},
    {"QuanVanMove1.png#QuanVanMove2.png#QuanVanMove3.png#QuanVanMove4.png#QuanVanMove5.png#QuanVanMove6.png",
     "QuanVanAttack1.png#QuanVanAttack2.png", "QuanVanDie1.png#QuanVanDie2.png#QuanVanDie3.png#QuanVanDie4.png"},
    {"Cu1.png#Cu2.png#Cu3.png#Cu4.png#Cu5.png#Cu6.png", "Cu1.png#Cu2.png#Cu3.png#Cu4.png#Cu5.png#Cu6.png",
     "Cu1.png#Cu2.png"},
    {"DaiBang1.png#DaiBang2.png#DaiBang3.png#DaiBang4.png#DaiBang5.png#DaiBang6.png", "DaiBang6.png#DaiBang3.png",
     "DaiBang6.png#DaiBang3.png"},
    {"PhuongHoangLua1.png#PhuongHoangLua2.png#PhuongHoangLua3.png#PhuongHoangLua4.png#PhuongHoangLua5.png",
     "PhuongHoangLua5.png#PhuongHoangLua3.png", "PhuongHoangLua5.png#PhuongHoangLua3.png"},
    {"rongcon1.png#rongcon2.png#rongcon3.png#rongcon4.png", "rongcon4.png#rongcon3.png", "rongcon4.png#rongcon3.png"},
};
