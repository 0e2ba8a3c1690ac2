// One sample per group of records: protoc encodes it from the generated proto, our decoder must read
// every value back (checked through the text form, which prints every field), our encoder must give
// protoc's bytes again, and the XML form must carry the record through unchanged.

#include <gtest/gtest.h>

#include <algorithm>

#include "RecordTestSupport.h"
#include "config/records/RecordCodec.h"
#include "config/records/RecordRegistry.h"
#include "config/records/RecordText.h"
#include "config/records/RecordXml.h"
#include "config/records/Records.pb.h"

namespace club {
namespace {

// One row drives the whole chain: `type` selects both the proto message and the registered record,
// protoc turns `textFormat` into bytes, and `expectedText` is what our decoder must have read from
// them. A new group of records is covered by adding a row, without touching the test body.
struct Sample {
  // Has to match the registered record name exactly, since it is passed to protoc, to the decoder
  // and to the registry. It also becomes the test name and is how LevelSettingLeavesOutItsHeroes
  // finds its row, so a type may have one row.
  const char* type;
  // Fields may be given in any order, because protoc writes them by field number; PBDropGroup even
  // splits its list around another field. Writing a field with its unset value still sets it:
  // text: "" in PBLocalTextList and bomb_throught: false in PBBlocks put bytes into the data. A
  // field left out here puts none, even if the text form prints a default for it.
  const char* textFormat;  // protobuf text format, with the proto's field and value spellings
  // Follows the order of declaration, not the tags and not the order in textFormat. An unset
  // nested record prints nothing after its colon, as in "accessory:", while an empty list prints
  // "[]". Booleans are True and False, and a whole float has no decimal point. Strings are neither
  // quoted nor escaped, so a_hero_list:1,2 is one string holding a comma.
  const char* expectedText;
  // Rows that leave this out get true and must come back from XML byte for byte. With false, just
  // that last comparison is skipped; the XML must still be written, read and written again with
  // the same result. PBLevelSetting is the row that uses it.
  bool xmlKeepsAll = true;  // false where a nested record has no XML form and XML leaves it out
};

// Without this gtest would print the struct as raw bytes. The type name is enough to tell which
// row failed.
void PrintTo(const Sample& p, std::ostream* os) { *os << p.type; }

// The values are picked to expose mix-ups. Neighbouring fields mostly get different numbers, so
// two swapped fields change the text. PBSkillPopupInfo has 5000000000, which does not fit in 32
// bits, and the largest signed 64-bit number. Rows also leave fields out on purpose: p_waitPanel
// in ConfUIInfo sets just a name, and its text must show delete_time 10 and loadingPriority 900
// from the defaults. PBEnumDefine has no fields, no bytes and an empty text.
const Sample kSamples[] = {
    {"PBLocalTextList",
     R"(language_type: "English" texts { text_id: 1 text: "Hello" path: "ui/a" } texts { text_id: -2 text: "" })",
     "[PBLocalTextList]{language_type:English, texts:[[PBLocalText]{text_id:1, text:Hello, path:ui/a}, "
     "[PBLocalText]{text_id:-2, text:, path:}]}"},
    {"ConfPlayerTemplete",
     R"(id: 7 animcontr: "ctrl" actorbone: "bone" actorType: Actor_Wing actormesh: "mesh" actormat: "mat"
        offset { x: 1.5 y: -2 z: 0.25 } name: "hero" desc: "d" boneinfor: fx_WeaponL01 duration: 2.5
        drict: -1 fsm_id: 3)",
     "[ConfPlayerTemplete]{id:7, actorType:Actor_Wing, actorbone:bone, animcontr:ctrl, actormesh:mesh, "
     "actormat:mat, offset:[AttachOffset]{x:1.5, y:-2, z:0.25}, name:hero, desc:d, boneinfor:fx_WeaponL01, "
     "duration:2.5, drict:-1, fsm_id:3}"},
    {"ConfUIInfo",
     R"(inspection_frequency: 2.5 canvas_count: 3 canvas_depth: -100
        default_data { name: "p_default" func_type: 1 canvas_type: 2 auto_remove: true use_loading: false
                       delete_time: 30 is_mask: true loadingPriority: 5 }
        panel_list { panel_info { name: "p_loginPanel" func_type: 2 } panel_info { name: "p_waitPanel" } }
        func_list { func_info { func_type: 2 accompanying: "a1" accompanying: "a2" unexclusion: true
                                exclusion: 3 exclusion: -4 close_accompanying: "c1" } })",
     "[ConfUIInfo]{inspection_frequency:2.5, canvas_count:3, canvas_depth:-100, "
     "default_data:[ConfUIPanelInfo]{name:p_default, func_type:1, canvas_type:2, auto_remove:True, "
     "use_loading:False, delete_time:30, is_mask:True, loadingPriority:5}, "
     "panel_list:[ConfUIPanelInfoList]{panel_info:[[ConfUIPanelInfo]{name:p_loginPanel, func_type:2, "
     "canvas_type:0, auto_remove:False, use_loading:False, delete_time:10, is_mask:False, loadingPriority:900}, "
     "[ConfUIPanelInfo]{name:p_waitPanel, func_type:0, canvas_type:0, auto_remove:False, use_loading:False, "
     "delete_time:10, is_mask:False, loadingPriority:900}]}, "
     "func_list:[ConfUIFuncList]{func_info:[[ConfUIFuncInfo]{func_type:2, accompanying:[a1, a2], "
     "unexclusion:True, exclusion:[3, -4], close_accompanying:[c1]}]}}"},
    {"PBSkillPopupInfo",
     R"(name: "Fire" power: 5000000000 life: -7 defense: 9223372036854775807 skill_id: 12 skill_lv: 3
        character_id: 1001 character_lv: 40 star: 5
        buffInfoList { index: 1 isHero: true barType: 4
                       buffList { buff_index: 0 buffID: 77 buff_icon: "icon_b" buff_remainTime: 3 buff_num: 2
                                  paramList: 1 paramList: 2 } }
        title_bg: "bg")",
     "[PBSkillPopupInfo]{name:Fire, power:5000000000, life:-7, defense:9223372036854775807, skill_id:12, "
     "skill_lv:3, character_id:1001, character_lv:40, star:5, buffInfoList:[PBBuffInfoList]{index:1, "
     "isHero:True, buffList:[[PBBuffInfo]{buff_index:0, buffID:77, buff_icon:icon_b, buff_remainTime:3, "
     "buff_num:2, paramList:[1, 2]}], barType:4}, title_bg:bg}"},
    {"PBBIPvpEnter",
     R"(pvp_uid: "u1" pvp_type: -2 a_hero_list: "1,2" b_hero_list: "3" b_formation: 4 b_role_level: 30
        b_kelmid: "k" a_weapon_list: "w1" b_weapon_list: "")",
     "[PBBIPvpEnter]{pvp_uid:u1, pvp_type:-2, a_hero_list:1,2, b_hero_list:3, b_formation:4, b_role_level:30, "
     "b_kelmid:k, a_weapon_list:w1, b_weapon_list:}"},
    // `requires` is spelt requires_ in the proto: it is a keyword of C++20.
    {"PBBuilding",
     R"(b_id: 5 b_buildingType: BuildingType_Main b_level: 2 b_name: "Town" b_desc: "d" b_update_desc: "u"
        b_upgradeCostType: Resource_Stone b_upgradeCostValue: 300 b_upgradeCostTime: 60 b_otherId: 9
        requires_ { require_id: 1 require_value: 2 } requires_ { require_id: 3 require_value: 4 })",
     "[PBBuilding]{b_id:5, b_buildingType:BuildingType_Main, b_level:2, b_name:Town, b_desc:d, b_update_desc:u, "
     "b_upgradeCostType:Resource_Stone, b_upgradeCostValue:300, b_upgradeCostTime:60, b_otherId:9, "
     "requires:[[PBBuildingRequire]{require_id:1, require_value:2}, [PBBuildingRequire]{require_id:3, "
     "require_value:4}]}"},
    {"PBEnumDefine", "", ""},
    {"PBCharacterGrow",
     R"(grow_id: 4 uplevel_atk: 1.5 uplevel_atk: 2 uplevel_def: 0.125 adv_cost: 10 adv_cost: -20 star_hp: 3.75)",
     "[PBCharacterGrow]{grow_id:4, uplevel_atk:[1.5, 2], uplevel_def:[0.125], uplevel_hp:[], adv_atk:[], "
     "adv_def:[], adv_hp:[], adv_cost:[10, -20], star_atk:[], star_def:[], star_hp:[3.75], star_cost:[]}"},
    {"PBChip",
     R"(chip_id: 101 chip_type: CT_Bonus color: Color_Red bonus_type: Bonus_Rainbow name: "rb" block_grade: 2
        group_index: 1
        properties { interactive: true chip_type: CT_Bonus chip_id: 101 minus_grade: true block_swap: true }
        grade_resource: "g1" grade_resource: "g2" show_layer: 3 destroy_priority: 4 downgrade_chip_id: 5
        collapsed_chip_id: 6 collect_anim: true Echipgrid: e_2x2 destroy_event_id: "ev" skin: "s")",
     "[PBChip]{chip_id:101, chip_type:CT_Bonus, color:Color_Red, bonus_type:Bonus_Rainbow, name:rb, "
     "block_grade:2, grade_resource:[g1, g2], group_index:1, properties:[PBChipProperties]{interactive:True, "
     "falling:False, block_move:False, block_swap:True, block_damage_u:False, block_damage_t:False, "
     "active:False, growing:False, colored:False, visible:False, target:False, match_damage:False, "
     "wind_damage:False, explosion_damage:False, hummer_damage:False, reshulffle:False, multigrades:False, "
     "block_match:False, auto_filling:False, block_rainbow_select:False, minus_grade:True, chip_type:CT_Bonus, "
     "chip_id:101}, show_layer:3, destroy_priority:4, downgrade_chip_id:5, collapsed_chip_id:6, "
     "collect_anim:True, Echipgrid:e_2x2, destroy_event_id:ev, skin:s}"},
    {"PBBlocks", R"(block_id: 3 block_level: 1 combine_unlock: 0 bomb_throught: false effect_id: 12)",
     "[PBBlocks]{block_id:3, block_level:1, combine_unlock:0, match_unlock:1, bomb_unlock:1, "
     "bomb_throught:False, effect_id:12}"},
    {"PBDragonBase",
     R"(id: 2 name: "Ember" dragon_dataId: 11 dragon_dataId: 12 item_chip: 7 art_spine: "sp"
        reward_dragonType: -1 power_skill: 5 compose_amount: 10 cost_resType: Resource_Diamond cost_res: 100
        art_scale: 0.5 sound_time: 1.25 sound: "roar")",
     "[PBDragonBase]{id:2, name:Ember, dragon_dataId:[11, 12], item_chip:7, art_spine:[sp], art_icon:[], "
     "art_graybg_icon:[], art_graybg:[], art_model:[], reward_dragonType:-1, power_skill:[5], compose_amount:10, "
     "cost_eachClick:[], click_times:[], cost_resType:Resource_Diamond, cost_res:[100], reward:[], "
     "battle_icon:[], tour_icon:[], art_scale:[0.5], art_scenescale:[], art_tour:[], sound:[roar], "
     "sound_time:[1.25]}"},
    {"PBDropGroup",
     R"(id: 1 drop_list { drop_type: DropType_Group drop_id: 5 drop_count: 2 drop_weight: 10 }
        random_type: DropRType_Weight drop_list { drop_id: 6 } id_b: 9)",
     "[PBDropGroup]{id:1, random_type:DropRType_Weight, drop_list:[[PBDropEntity]{drop_type:DropType_Group, "
     "drop_id:5, drop_count:2, drop_weight:10}, [PBDropEntity]{drop_type:DropType_Hero, drop_id:6, drop_count:0, "
     "drop_weight:0}], id_b:9}"},
    {"PBDailyReset",
     R"(id: "energy" refresh_hours: 0 refresh_hours: 12 init_val: 5 can_buy_fresh: 1 max_buy_times: 3 gain: 60
        consume_list { cost_diamond: 50 } consume_list { cost_diamond: 100 } open_week: 1 open_week: 7)",
     "[PBDailyReset]{id:energy, refresh_hours:[0, 12], init_val:5, can_buy_fresh:1, max_buy_times:3, gain:60, "
     "consume_list:[[PBDailyBuyConsume]{cost_diamond:50}, [PBDailyBuyConsume]{cost_diamond:100}], "
     "open_week:[1, 7]}"},
    {"PBEntityInfo",
     R"(entity_id: 4 entity_type: ET_NPC template_id: 8 position { x: 1 y: 2.5 z: -3 } angle: 90 speed: 1.5
        state: State_Walk feature { fashions { char_id: 1 item_id: 2 default_id: 3 } } fsm_id: 6)",
     "[PBEntityInfo]{entity_id:4, entity_type:ET_NPC, template_id:8, fsm_id:6, "
     "position:[PBPosition]{x:1, y:2.5, z:-3}, angle:90, speed:1.5, state:State_Walk, "
     "feature:[PBCharFeature]{fashions:[[PBFeature]{char_id:1, item_id:2, default_id:3}]}, accessory:}"},
    {"PBEquip",
     R"(id: 1 equipType: e_Wing name: "w" desc: ""
        pay { pay_deta { pay_type: EP_Gold pay_value: 100 day_value: 0 }
              pay_deta { pay_type: EP_Rmb pay_value: 6 day_value: 30 } }
        qualityinfor: e_A icon_name: "i" discount_num: 8 original_price: 120 buyType: e_Hot buy_count: 1
        gender_type: e_Girl equip_id: 55)",
     "[PBEquip]{id:1, equipType:e_Wing, name:w, desc:, pay:[PayMode]{pay_deta:[[PayModeDetail]{pay_type:EP_Gold, "
     "pay_value:100, day_value:0}, [PayModeDetail]{pay_type:EP_Rmb, pay_value:6, day_value:30}]}, qualityinfor:e_A, "
     "icon_name:i, discount_num:8, original_price:120, buyType:e_Hot, buy_count:1, gender_type:e_Girl, "
     "equip_id:55}"},
    {"PBHeroLevelSystemLevelList",
     R"(LevelCost { level_cost { level_cost_id: 1 cost_gold: 100 gain_exp: 10 } }
        AscendCostList { ascend_cost_list { ascend_cost_id: 2 cost_list { item_id: 9 item_count: 3 } } })",
     "[PBHeroLevelSystemLevelList]{HeroSystemLevelList:, LevelCost:[PBLevelCostRoot]{level_cost:[[PBLevelCost]{"
     "level_cost_id:1, cost_gold:100, gain_exp:10}]}, LevelAscendMaxList:, AscendCostList:[PBAscendCostRoot]{"
     "ascend_cost_list:[[PBAscendCost]{ascend_cost_id:2, cost_list:[[PBAscendCostEntity]{item_id:9, "
     "item_count:3}]}]}}"},
    {"PBCell",
     R"(is_active: true pos { x: 2 y: 3 }
        cell_layer { chip_id: 5 block_grade: 1 sides { grade: 2 } birth_pattern_id: 7
                     group_info { group: 1 index: 0 count: 4 } havedoor: true }
        init_chip_id: 9 gravity_side: Side_Left teleporter { x: 0 y: 1 } right_wall: true
        birth_point { pattern_id: 1 pattern_type: CT_BirthPoint chips { chip_id: 3 grade: 1 weight: 50 }
                      link: -1 max_drop: 5 }
        collection_point: true BeltTranslatePos { x: 4 y: 4 })",
     "[PBCell]{is_active:True, pos:[PBCellPos]{x:2, y:3}, cell_layer:[[PBCellLayer]{chip_id:5, block_grade:1, "
     "sides:[[PBLayerSide]{grade:2}], birth_pattern_id:7, havedoor:True, group_info:[PBGroupInfo]{group:1, "
     "index:0, count:4}}], init_chip_id:9, birth_point:[PBBirthPattern]{pattern_id:1, pattern_type:CT_BirthPoint, "
     "chips:[[PBChipInfo]{chip_id:3, grade:1, weight:50}], link:-1, max_drop:5}, init_point:, "
     "collection_point:True, gravity_side:Side_Left, teleporter:[PBCellPos]{x:0, y:1}, teleport_des_point:False, "
     "right_wall:True, bottom_wall:False, drop_point:[], BeltTranslatePos:[PBCellPos]{x:4, y:4}}"},
    {"PBLevelSetting",
     R"(level_id: "L1" level_num: 3 level_name: "first"
        level_goal { limit_steps: 20 collections { chip_id: 1 number: 10 weight: 1 } star_scores: 100
                     star_scores: 200 }
        drop_table { pattern_id: 2 } pattern_group { birth_type: CT_Color } background: "bg"
        hero { heroes { hero_id: 7 skill { init_item { chip_id: 1 number: 2 } } best: true } } startIndex: 1)",
     "[PBLevelSetting]{level_id:L1, level_num:3, level_name:first, background:bg, level_goal:[PBLevelGoal]{"
     "limit_seconds:0, limit_steps:20, collections:[[PBCollection]{chip_id:1, number:10, weight:1}], "
     "star_scores:[100, 200]}, cameras:[], seed_info:, chess_board:, pattern_group:[[PBBirthPatternGroup]{"
     "birth_type:CT_Color, birth_pattern:[]}], drop_table:[[PBBirthPattern]{pattern_id:2, pattern_type:CT_None, "
     "chips:[], link:0, max_drop:0}], hero:[PBLevelHero]{heroes:[[PBHero]{hero_id:7, hero_icon:, "
     "skill:[PBHeroSkill]{init_item:[PBItemChip]{chip_id:1, number:2}, create_item:, destroy_item:}, best:True, "
     "available:False}]}, tutorial:, enemygoups:[], plotDialogs:[], startIndex:1, obstacle_goups:[], "
     "total_goups:[]}",
     false},
    {"PBLottery",
     R"(id: 1 card_groupid: 4 card_groupid: 5 times_reset_type: 1 resource_type: Resource_Diamond cost_one: 100
        cost_ten: 900 item_id: 3 floors_times: 10 floors_id: 2 floors_dropid: 8 gift_daily_times: 1
        dropshow_pool: 6 dropshow { dropshow_rate: "1.5%" dropshow_star: 5 dropshow_percent: 1.5 }
        showHero: 1001 showPicL: "L" showPicS: "S" title: "T" sort: -1 describe: "D")",
     "[PBLottery]{id:1, card_groupid:[4, 5], times_reset_type:1, resource_type:Resource_Diamond, cost_one:100, "
     "cost_ten:900, item_id:3, floors_times:10, floors_id:2, floors_dropid:8, gift_daily_times:1, dropshow_pool:6, "
     "dropshow:[[PBLotteryShow]{dropshow_rate:1.5%, dropshow_star:5, dropshow_percent:1.5}], showHero:[1001], "
     "showPicL:L, showPicS:S, title:T, sort:-1, describe:D}"},
    {"PBPlayerData",
     R"(account { user_id: 1 sdk_user_id: "s" user_name: "n" sdk_user_name: "sn" head_icon: "h"
                  timestamp: 1700000000123 device_token: "t" }
        current_level { level_id: 2 level_no: 3 used_seed: 7 } booster_bag { booster { item_id: 4 num: 2 } }
        balance { heart: 5 star: -1 gold_coin: 100 } is_save: true)",
     "[PBPlayerData]{account:[PBAccountData]{user_id:1, sdk_user_id:s, user_name:n, sdk_user_name:sn, "
     "head_icon:h, timestamp:1700000000123, device_token:t}, current_level:[PBLevelData]{level_id:2, level_no:3, "
     "used_seed:[7]}, booster_bag:[PBBoosterData]{booster:[[PBBooster]{item_id:4, num:2}]}, "
     "balance:[PBPlayerBalanceData]{heart:5, star:-1, gold_coin:100}, is_save:True}"},
    {"PBQuestionnaire", R"(infos { id: 1 dungeonID: 10 url: "https://q.example/{0}" } infos { id: 2 url: "u2" })",
     "[PBQuestionnaire]{infos:[[PBQuestionnaireDetail]{id:1, dungeonID:10, url:https://q.example/{0}}, "
     "[PBQuestionnaireDetail]{id:2, dungeonID:0, url:u2}]}"},
    {"PBPlotStep",
     R"(id: 5 audio_name: "a" setp_type: QAction_MultSelect
        character_head { head_pic: "p1" head_pos: EPos_Right_Two head_scale: 1.25 head_name: "N" is_front: true }
        content_key: "k1" bg { bg_pic: "b" bg_pos: EBg_Left_Half bg_anim: "an" } illustration { name: "il" anim: "x" }
        spine_anim: "sa" muti_select: "m1" next_step_id: 6 next_step_id: 7 Illu_type: EIllu_B2T
        Illu_totle_len: 100 Illu_move_len: 50 Illu_scale_value: 0.75 Illu_runtime: 2 Illu_waittime: 3
        Illu_mark: 4 spine_rotation: -90)",
     "[PBPlotStep]{id:5, audio_name:a, setp_type:QAction_MultSelect, character_head:[PBHead]{head_pic:[p1], "
     "head_pos:EPos_Right_Two, head_scale:[1.25], head_name:N, anim_name:[], is_front:True}, content_key:[k1], "
     "bg:[[PBBGSet]{bg_pic:b, bg_pos:EBg_Left_Half, bg_anim:an}], illustration:[PBIlluStration]{name:il, anim:x}, "
     "spine_anim:sa, muti_select:[m1], next_step_id:[6, 7], Illu_type:EIllu_B2T, Illu_totle_len:100, "
     "Illu_move_len:50, Illu_scale_value:0.75, Illu_runtime:2, Illu_waittime:3, Illu_mark:4, spine_rotation:[-90]}"},
    {"PBShopLuckyCandidateList",
     R"(shop_lucky_Data { id: 1 productName: "P" productTips: "T" candidate_list { candidate_id: 5 weight: 10 }
                          candidate_list { candidate_id: 6 weight: 20 } })",
     "[PBShopLuckyCandidateList]{shop_lucky_Data:[[PBShopLuckyCandidateData]{id:1, productName:P, productTips:T, "
     "candidate_list:[[PBProductCandidateWeight]{candidate_id:5, weight:10}, [PBProductCandidateWeight]{"
     "candidate_id:6, weight:20}]}]}"},
    {"PBReplayLog",
     R"(seed: 42 level_setting { level_id: "L9" }
        logs { frame: 10 type: RT_Booster x1: 1 y1: 2 x2: -1 y2: 0 booster: 3 cheat_chip_id: 0 } logs { frame: 20 }
        result: Fail time: 300 left_steps: 2 left_goals: 5 left_goals: 0)",
     "[PBReplayLog]{seed:42, level_setting:[PBLevelSetting]{level_id:L9, level_num:0, level_name:, background:, "
     "level_goal:, cameras:[], seed_info:, chess_board:, pattern_group:[], drop_table:[], hero:, tutorial:, "
     "enemygoups:[], plotDialogs:[], startIndex:0, obstacle_goups:[], total_goups:[]}, "
     "logs:[[PBReplayStepLog]{frame:10, type:RT_Booster, x1:1, y1:2, x2:-1, y2:0, booster:3, cheat_chip_id:0}, "
     "[PBReplayStepLog]{frame:20, type:RT_Swap, x1:0, y1:0, x2:0, y2:0, booster:0, cheat_chip_id:0}], "
     "result:Fail, time:300, left_steps:2, left_goals:[5, 0]}"},
    {"PBSkillTimeline",
     R"(id: 3 timelines { delayTime: 100 skillUnitType: performace skillUnitID: 4 group: 1 }
        timelines { delayTime: 0 skillUnitType: end skillUnitID: 5 group: 2 } monster_name: "m")",
     "[PBSkillTimeline]{id:3, timelines:[[PBSkillTimelineUnit]{delayTime:100, skillUnitType:performace, "
     "skillUnitID:4, group:1}, [PBSkillTimelineUnit]{delayTime:0, skillUnitType:end, skillUnitID:5, group:2}], "
     "monster_name:m}"},
    {"PBSkillFlyTargetUnit",
     R"(id: 1 effect_name: "fx" trigger_id: 2 fly_start_slotType: UI_Bar start_socket: Target_EnemyAll
        fly_start_spine_socket_name: Head fly_end_slot_type: Spine end_socket: Target_Me fly_speed: 12.5
        fly_start_param1: 1 fly_end_param5: -5 fly_routinetype: "line" fly_easetype: InOutBack audio_name: "au"
        effect_remark: "r" zoom_param: 3)",
     "[PBSkillFlyTargetUnit]{id:1, effect_name:fx, trigger_id:2, fly_start_slotType:UI_Bar, "
     "start_socket:Target_EnemyAll, fly_start_spine_socket_name:Head, fly_end_slot_type:Spine, end_socket:Target_Me, "
     "fly_end_spine_socket_name:Hit01_UI, fly_speed:12.5, fly_start_param1:1, fly_start_param2:0, "
     "fly_start_param3:0, fly_start_param4:0, fly_start_param5:0, fly_end_param1:0, fly_end_param2:0, "
     "fly_end_param3:0, fly_end_param4:0, fly_end_param5:-5, fly_routinetype:line, fly_easetype:InOutBack, "
     "audio_name:au, effect_remark:r, zoom_param:3}"},
    {"PBKiteTargetConfigsRules",
     R"(configs_rules { configs_list { configs { type: KT_Goal chip_ids: 101 chip_ids: 102 relation: KR_OR
                                                 no_goal: true priority: 2 distance: -1 } } weight: 30 }
        goal_groups { chip_ids: 7 weight: 1 })",
     "[PBKiteTargetConfigsRules]{configs_rules:[[PBKiteTargetConfigsRule]{configs_list:[[PBKiteTargetConfigs]{"
     "configs:[[PBKiteTargetConfig]{type:KT_Goal, chip_ids:[101, 102], relation:KR_OR, no_goal:True, priority:2, "
     "distance:-1}]}], weight:30}], goal_groups:[[PBKiteTargetGoalGroup]{chip_ids:[7], weight:1}]}"},
    {"PBTutorial",
     R"(id: "t1" folder: "f" repeat: true
        steps { index: 2 move: 1 finish_type: TS_Click
                dialog { duration: 1.5 texture: "tx" x: 10 y: -20 text: "hi" text_width: 300 small_arrow: true
                         avatar: "av" avatar_scale: 0.5 avatar_x: 1 avatar_y: 2 scale_x: 1 scale_y: 2
                         picture: "pic" }
                tap_on_bonus: true
                arrows { scale: 1 delay: 0.5 angle: 90 offset_x: 1 offset_y: 2 is_point_cell: true cell_x: 3
                         cell_y: 4 ui_obj: "btn" point_ui: E_Goal }
                kiteflys { start_x: 1 start_y: 2 target_x: 3 target_y: 4 }
                cells { cell_x: 5 cell_y: 6 anim_type: TA_Rot locked: true } })",
     "[PBTutorial]{id:t1, folder:f, repeat:True, steps:[[PBTutorialSteps]{index:2, move:1, finish_type:TS_Click, "
     "dialog:[PBTutorialDialog]{duration:1.5, texture:tx, picture:pic, scale_x:1, scale_y:2, x:10, y:-20, text:hi, "
     "text_width:300, small_arrow:True, avatar:av, avatar_scale:0.5, avatar_x:1, avatar_y:2}, tap_on_bonus:True, "
     "arrows:[[PBTutorialArrows]{scale:1, delay:0.5, angle:90, offset_x:1, offset_y:2, is_point_cell:True, "
     "cell_x:3, cell_y:4, ui_obj:btn, point_ui:E_Goal}], kiteflys:[[PBTutorialKiteFly]{start_x:1, start_y:2, "
     "target_x:3, target_y:4}], cells:[[PBTutorialCells]{cell_x:5, cell_y:6, anim_type:TA_Rot, locked:True}]}]}"},
    {"PBWeaponUpgradeCost",
     R"(level_cost_id: 1 gain_exp: 50 level_limit: 10 decompose_rewards { item_id: 3 item_count: 2 }
        sac_exp_remain: 0.8 sac_material_remain: 0.5)",
     "[PBWeaponUpgradeCost]{level_cost_id:1, gain_exp:50, level_limit:10, decompose_rewards:[PBAscendCostEntity]{"
     "item_id:3, item_count:2}, sac_exp_remain:0.8, sac_material_remain:0.5}"},
    {"PBPortraitAnimUnit", R"(id: 1 anim_type: heavyleft anim_count: 2 anim_priority: 3)",
     "[PBPortraitAnimUnit]{id:1, anim_type:heavyleft, anim_count:2, anim_priority:3}"},
};

// Holds no state of its own. Each row runs as a separate test, so a failed assertion in one leaves
// the others running.
class RecordSamples : public testing::TestWithParam<Sample> {};

// The bytes come from protoc and not from our own encoder, because an encoder and a decoder that
// share the same mistake would agree with each other. The steps build on one another: bytes to
// record, record to text, record back to bytes, then through XML and once more to bytes.
TEST_P(RecordSamples, ProtocBytesDecodeEncodeAndCrossXml) {
  const Sample& sample = GetParam();
  const std::string bytes = test::ProtocEncode(sample.type, sample.textFormat);
  // The returned bytes cannot tell success from failure, since the right encoding of PBEnumDefine
  // is empty. A failure recorded by the helper is therefore looked up here, and the test stops
  // before it decodes bytes that mean nothing.
  ASSERT_FALSE(HasFailure());
  std::string error;
  // Decodes by type name, so the body works with the common base of all records and needs no code
  // for single types. Null means the whole decode failed, and the message is then in `error`.
  const auto record = RecordCodec::Decode(sample.type, bytes, &error);
  ASSERT_NE(record, nullptr) << error;
  // Shows that each value landed in the right field, and that fields missing from the data read as
  // their defaults: the second entry of PBDropGroup gives no drop_type and must print
  // DropType_Hero.
  EXPECT_EQ(RecordText::ToText(*record), sample.expectedText);
  // Catches what the text cannot show, namely whether a field is set or merely has a default. In
  // PBBlocks the explicit combine_unlock 0 has to be written, while match_unlock prints as 1 but
  // must not appear in the bytes. The order of fields has to agree with protoc as well. Hex on
  // both sides keeps a failure readable.
  EXPECT_EQ(test::Hex(RecordCodec::Encode(*record)), test::Hex(bytes));

  // For a type without an XML form the test ends here and counts as passed; the refusal itself is
  // covered by the RecordDefaults tests. The registry entry is used without a null check, because
  // a name that no record type has would already have failed in Decode.
  if (!RecordRegistry::Instance().Find(sample.type)->info->xmlForm) return;
  // The result may be empty, with the reason in `error`, so it is checked before it is
  // dereferenced below.
  const auto xml = RecordXml::ToXml(*record, &error);
  ASSERT_TRUE(xml) << error;
  // A new record and not a reuse of the decoded one: a value the XML failed to carry then shows up
  // as unset instead of being covered by what was there before.
  const auto back = RecordRegistry::Instance().Create(sample.type);
  // Prints the XML along with the error, since the message alone may not show which element was at
  // fault.
  ASSERT_TRUE(RecordXml::FromXml(*xml, *back, &error)) << error << "\n" << *xml;
  // Reading the XML and writing it again must reproduce it exactly. This holds for rows with
  // xmlKeepsAll false too. It compares the optional results themselves, so a failed second write
  // counts as a difference. A field that the XML omits goes unnoticed here, because it is missing
  // on both sides.
  EXPECT_EQ(RecordXml::ToXml(*back), xml);
  if (sample.xmlKeepsAll) {
    // Finds what the previous check misses: a field lost on the way through XML makes these bytes
    // shorter than protoc's. It also requires the XML to keep the difference between a field set
    // to its default and one that was never set, since just the first has bytes.
    EXPECT_EQ(test::Hex(RecordCodec::Encode(*back)), test::Hex(bytes)) << *xml;
  }
}

// Names each test after its record type, for example PBChip, so a single sample can be picked with
// a filter. gtest does not accept two tests of the same name in one suite.
INSTANTIATE_TEST_SUITE_P(OnePerGroup, RecordSamples, testing::ValuesIn(kSamples),
                         [](const testing::TestParamInfo<Sample>& info) { return std::string(info.param.type); });

// The level's heroes have no XML names: the XML form leaves them out and keeps everything else.
TEST(RecordSamplesXml, LevelSettingLeavesOutItsHeroes) {
  // Takes the row from the table so that both tests work on the same data. The comparison goes
  // through string_view because comparing two char pointers would compare addresses. The result is
  // dereferenced at once, so the PBLevelSetting row has to stay in the table.
  const Sample& sample = *std::find_if(std::begin(kSamples), std::end(kSamples),
                                       [](const Sample& s) { return std::string_view(s.type) == "PBLevelSetting"; });
  // Not const, because the hero is removed from this record further down.
  auto record = RecordCodec::Decode(sample.type, test::ProtocEncode(sample.type, sample.textFormat));
  ASSERT_NE(record, nullptr);
  // Declared with its concrete type, since has_hero is not available on the common base that
  // Decode returns.
  PBLevelSetting back;
  ASSERT_TRUE(RecordXml::FromXml(*RecordXml::ToXml(*record), back));
  // The sample does set a hero, with one entry in its list. Asking for presence is stricter than
  // looking for an empty list: the XML must not bring back even an empty hero.
  EXPECT_FALSE(back.has_hero());
  // Removes from the decoded record what the XML is expected to lose, so that the comparison below
  // covers all the rest. The cast is valid because the record was decoded under the name
  // PBLevelSetting. The field has to be cleared and not just emptied: a nested record that is set
  // but empty is still written, as a tag with length 0.
  static_cast<PBLevelSetting&>(*record).clear_hero();
  // With the hero gone from both, any other loss would show as a difference, be it the goal's
  // star_scores, the drop_table or startIndex. This makes up for the byte comparison that
  // xmlKeepsAll turns off for this row.
  EXPECT_EQ(test::Hex(RecordCodec::Encode(back)), test::Hex(RecordCodec::Encode(*record)));
}

}  // namespace
}  // namespace club
