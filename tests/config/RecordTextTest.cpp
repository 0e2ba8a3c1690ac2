// Text-form goldens of the records' edge cases: declaration order, empty lists, unset strings and
// records, constructor defaults, nested and listed records, enumeration names and number spellings.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "config/records/RecordText.h"
#include "config/records/Records.pb.h"

namespace club {
namespace {

// One golden case: render builds a record and returns its text, which has to equal expected
// character for character. The callable runs inside the test body, so no record is built while the
// table is initialised.
struct Golden {
  // Doubles as the test name suffix, so it must be unique in the table and hold only letters,
  // digits or underscores.
  const char* what;
  std::function<std::string()> render;
  const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// a dump of the object's bytes.
void PrintTo(const Golden& p, std::ostream* os) { *os << p.what; }

// Makes a renderer for an untouched record, so the golden shows the constructor defaults. R occurs
// only in the return type and cannot be deduced, so callers have to spell it out.
template <typename R>
std::function<std::string()> Fresh() {
  return [] { return RecordText::ToText(R()); };
}

// Spacing and field order are part of each expected string, so adding, renaming or moving a
// printed field means updating its entry here. Unset fields are printed too: a number as its
// default, a string or record as nothing after the colon, a list as empty brackets.
const Golden kGoldens[] = {
    {"NewBiPlotPrintsUnsetStringsAsNothing", Fresh<PBBIPlot>(), "[PBBIPlot]{plot_id:, action:}"},
    {"DelayEffect",
     [] {
       ConfDelayEffect r;
       r.set_delay(500);
       r.set_effect_id(12);
       return RecordText::ToText(r);
     },
     "[ConfDelayEffect]{delay:500, effect_id:12}"},
    {"AreaList",
     [] {
       // List elements keep the order of the add calls, so 7 then 9 gives [7, 9].
       PBArea r;
       r.set_area_id(3);
       r.add_pos_id_list(7);
       r.add_pos_id_list(9);
       return RecordText::ToText(r);
     },
     "[PBArea]{area_id:3, pos_id_list:[7, 9]}"},
    {"BlocksDefaultsInDeclarationOrder", Fresh<PBBlocks>(),
     "[PBBlocks]{block_id:0, block_level:0, combine_unlock:1, match_unlock:1, bomb_unlock:1, bomb_throught:True, "
     "effect_id:0}"},
    {"EntityInfoFsmIdAfterTemplate", Fresh<PBEntityInfo>(),
     "[PBEntityInfo]{entity_id:0, entity_type:ET_None, template_id:0, fsm_id:0, position:, angle:0, speed:0, "
     "state:State_None, feature:, accessory:}"},
    {"ChessBoardGravityBeforeCellsAndZeroIsBottom",
     [] {
       // Only the two sizes are set, so everything after height shows a default. default_gravity
       // prints by name, as Side_Bottom, and the unset bool prints as False with a capital.
       PBChessBoard r;
       r.set_width(9);
       r.set_height(9);
       return RecordText::ToText(r);
     },
     "[PBChessBoard]{width:9, height:9, offset_x:0, offset_y:0, default_gravity:Side_Bottom, cells:[], "
     "falling_init:False}"},
    {"CellLayerHasDoorBeforeGroupInfo", Fresh<PBCellLayer>(),
     "[PBCellLayer]{chip_id:0, block_grade:0, sides:[], birth_pattern_id:0, havedoor:False, group_info:}"},
    {"TutorialStepsIndexFirst",
     [] {
       PBTutorialSteps r;
       r.set_index(2);
       r.set_move(1);
       return RecordText::ToText(r);
     },
     "[PBTutorialSteps]{index:2, move:1, finish_type:TS_Move, dialog:, tap_on_bonus:False, arrows:[], "
     "kiteflys:[], cells:[]}"},
    {"LoadingInfo",
     [] {
       // Strings in a list are written bare, without quotes to mark where one ends.
       PBLoadingInfo r;
       r.add_loading_bg("bg1");
       r.add_loading_bg("bg2");
       return RecordText::ToText(r);
     },
     "[PBLoadingInfo]{loading_case:, loading_bg:[bg1, bg2], tips:[]}"},
    {"KiteTargetGoal",
     [] {
       PBKiteTargetGoal r;
       r.set_priority(3);
       r.add_chip_ids(101);
       r.add_chip_ids(102);
       return RecordText::ToText(r);
     },
     "[PBKiteTargetGoal]{priority:3, chip_ids:[101, 102]}"},
    {"NewSwapTips", Fresh<PBSwapTips>(), "[PBSwapTips]{tips:[], forms:[], bonus_combines:[], bonus_single:[]}"},
    {"SelectPlayerTemplete",
     [] {
       // Setting id must not disturb its neighbours: it prints 1 and the other eight fields print
       // 0.
       SelectPlayerTemplete r;
       r.set_id(1);
       return RecordText::ToText(r);
     },
     "[SelectPlayerTemplete]{id:1, entity_id:0, bone_id:0, body_id:0, face_id:0, head_id:0, wing_id:0, pet_id:0, "
     "mout_id:0}"},
    {"CommonConfigWithOnlyId",
     [] {
       PBCommonConfig r;
       r.set_id("X");
       return RecordText::ToText(r);
     },
     "[PBCommonConfig]{id:X, content:, clz:}"},
    {"NewDirtyFilter", Fresh<PBDirtyFilter>(), "[PBDirtyFilter]{id:}"},
    {"PayModeListsItsDetails",
     [] {
       PayMode r;
       // r owns the added detail and d only points at it, so the setters fill the list element in
       // place. In the text the element brings its own [PayModeDetail] header inside the list
       // brackets, hence two opening brackets in a row, and its unset day_value prints as 0.
       PayModeDetail* d = r.add_pay_deta();
       d->set_pay_type(EPayType::EP_Gold);
       d->set_pay_value(100);
       return RecordText::ToText(r);
     },
     "[PayMode]{pay_deta:[[PayModeDetail]{pay_type:EP_Gold, pay_value:100, day_value:0}]}"},
    {"BoostersConfigIdLists",
     [] {
       PBBoostersConfig r;
       // Only front is filled; the other four lists have to stay empty, which would expose values
       // landing in the wrong list.
       r.add_front(3);
       r.add_front(5);
       return RecordText::ToText(r);
     },
     "[PBBoostersConfig]{items:[], products:[], front:[3, 5], in_level:[], add_step:[]}"},
    {"ResourceValueWithoutProgress", Fresh<PBResourceValue>(),
     "[PBResourceValue]{type:Resource_Gold, value:0, progress:}"},
    {"ChipUnsetPropertiesAndEmptyGradeResource", Fresh<PBChip>(),
     "[PBChip]{chip_id:0, chip_type:CT_None, color:Color_None, bonus_type:Bonus_None, name:, block_grade:0, "
     "grade_resource:[], group_index:0, properties:, show_layer:0, destroy_priority:0, downgrade_chip_id:0, "
     "collapsed_chip_id:0, collect_anim:False, Echipgrid:e_None, destroy_event_id:, skin:}"},
    {"ShopNormalCandidatesAsRecords",
     [] {
       PBShopNormalCandidateData r;
       r.set_id(4);
       // The add call returns a pointer to the new element, so its id can be set directly. The
       // differing values 4 and 8 show which id belongs to the outer record and which to the
       // listed one.
       r.add_candidate_ids()->set_id(8);
       return RecordText::ToText(r);
     },
     "[PBShopNormalCandidateData]{id:4, candidate_ids:[[PBProductCandidateId]{id:8}]}"},
    {"LevelAscendMaxColourLists", Fresh<PBLevelAscendMax>(),
     "[PBLevelAscendMax]{ascend_id:0, level_max:0, adv_level:[], adv_cost_Color_Blue:[], adv_cost_Color_Green:[], "
     "adv_cost_Color_Purple:[], adv_cost_Color_Red:[], adv_cost_Color_Yellow:[]}"},
    {"HeroPowerConfigHeroesFirst", Fresh<PBHeroPowerConfig>(),
     "[PBHeroPowerConfig]{heroes:[], level_max_heroes:0, init_chip_id:[], final_chip_id:[], destroy_chip_id:[]}"},
    {"NewCharacter", Fresh<PBCharacter>(),
     "[PBCharacter]{c_id:0, c_name:, c_desc:, c_type:ECT_None, base_atk:0, base_def:0, base_hp:0, base_crit:0, "
     "base_miss:0, n_atk_id:0, skill_id:[], res_id:0, n_atk_freq:[], get_anger:0, hp_bar_type:HPBarType_Normal, "
     "lattice_number:0, color_hero:Color_None, mp:0, n_skill_id:[], base_skill_crit:0, base_skill_miss:0, "
     "c_class:ClassType_None, base_hit:0, base_skill_hit:0, c_rank:0, adv_max:0, foot_effect:, "
     "monster_type:MonsterType_Normal, base_cost:0, growpro_id:0, n_init_freq:0, death_skill_id:0, "
     "isTrainerHero:False, trainerExtraExp:0, init_skill_lv:0, c_remark:, hit_effect_id:0, appear_skill_id:0, "
     "death_delay:0, c_level:0, hp_bar_num:0, weapon_type:EWT_Strength, base_crit_dmg:0, base_skill_crit_dmg:0, "
     "story_id:}"},
    {"NewDungeon", Fresh<PBDungeon>(),
     "[PBDungeon]{id:0, chapter_id:0, stage_id:0, unlock_dungeon_id:0, name:, bgmfile:, draw_color:, title:, desc:, "
     "cost_energy:0, return_energy_persent:0, reward_show:[], reward_ids:[], is_repeat:False, enter_plot_id:0, "
     "leave_plot_id:0, revive_gem:0, normal_dungeon:[], loading_bg:[], tips:[], stagemusic:0, chest_id:[], "
     "environment_id:0, preview_bg:, recommend_power:0, zoom_num:0, boss_show:0, center_point:[], "
     "stagetype:PBDungeonNormal, loadingtype:0, newloading_bg:[], newloading_sign:[]}"},
    {"NewDragonBase", Fresh<PBDragonBase>(),
     "[PBDragonBase]{id:0, name:, dragon_dataId:[], item_chip:0, art_spine:[], art_icon:[], art_graybg_icon:[], "
     "art_graybg:[], art_model:[], reward_dragonType:0, power_skill:[], compose_amount:0, cost_eachClick:[], "
     "click_times:[], cost_resType:Resource_Gold, cost_res:[], reward:[], battle_icon:[], tour_icon:[], "
     "art_scale:[], art_scenescale:[], art_tour:[], sound:[], sound_time:[]}"},
    {"NewWeapon", Fresh<PBWeapon>(),
     "[PBWeapon]{weapon_id:0, is_finished:0, weapon_name:, weapon_icon:, weapon_des:, weapon_type:EWT_Strength, "
     "level_up_node:[], weapon_atk:0, uplevel_atk:[], weapon_def:0, uplevel_def:[], weapon_hp:0, uplevel_hp:[], "
     "is_intensify:0, unlock_level1:0, max_level1:0, intensify_attribute1:0, unlock_level2:0, max_level2:0, "
     "intensify_attribute2:0, unlock_level3:0, max_level3:0, intensify_attribute3:0, entry_level:[], entry_id:0, "
     "chips_id:0, intensifyCost:0}"},
    {"NewBuffDataTenParameterLists", Fresh<PBBuffData>(),
     "[PBBuffData]{b_id:0, b_level:0, b_typeID:0, b_remainTime:0, b_desc:, param_1:[], param_2:[], param_3:[], "
     "param_4:[], param_5:[], param_6:[], param_7:[], param_8:[], param_9:[], param_10:[], trigger_actor_id:0, "
     "spine_trigger_effect_id:[], loop_actor_id:0, spine_loop_effect_id:[], shock_id:0, b_delayTime:0, b_type:0, "
     "b_is_dispelled:False, b_triggerType:none_round, b_trigger_prob:0, b_icon:, trigger_skill_id:0, "
     "UI_trigger_effect_id:[], UI_loop_effect_id:[], b_effect_desc:, portrait_animation_id:0}"},
    {"PlainDecimalNumbers",
     [] {
       // Numbers print without exponents or surplus digits: 0.1f gives 0.1 although no float is
       // exactly that, 1e10f gives all eleven digits, and negative zero keeps its sign as -0.
       PBColor r;
       r.set_id(-5);
       r.set_red(0.1f);
       r.set_green(1e10f);
       r.set_blue(-0.0f);
       return RecordText::ToText(r);
     },
     "[PBColor]{id:-5, red:0.1, green:10000000000, blue:-0, e_name:, c_name:}"},
    {"DoublesAndSpecialFloats",
     [] {
       // The .5 in starttime survives only at double precision, since neighbouring floats near 1.7
       // billion are 128 apart. Infinities and NaN print as words, with a minus sign in front of
       // the negative infinity.
       PBProgress r;
       r.set_starttime(1700000000.5);
       r.set_endtime(std::numeric_limits<double>::infinity());
       r.set_curvalue(std::nanf(""));
       r.set_maxvalue(-std::numeric_limits<float>::infinity());
       r.set_speed(0.333f);
       return RecordText::ToText(r);
     },
     "[PBProgress]{startTime:1700000000.5, endTime:Infinity, curValue:NaN, maxValue:-Infinity, speed:0.333}"},
    {"BoostersTypeSwapKeepsItsOwnName",
     [] {
       PBBoostersItem r;
       // The C++ enumerator is Swap_, but the text has to show Swap, so the printed name cannot
       // simply be the C++ identifier.
       r.set_type(EBoostersType::Swap_);
       return RecordText::ToText(r);
     },
     "[PBBoostersItem]{id:0, type:Swap, chip_id:0}"},
    {"EmptyRecordsHaveNoText", [] { return RecordText::ToText(NetEmptyRecord()) + RecordText::ToText(PBEnumDefine()); },
     ""},
    {"ProtobufStyleRecordsHaveNoText",
     [] {
       // Even a set field must produce no text for this record. Joining two results with + still
       // tests both, as the sum is empty only when each part is.
       ConfQualityInfo r;
       r.set_qualitysettingslevel(3);
       return RecordText::ToText(r) + RecordText::ToText(ConfHardWareConfig());
     },
     ""},
};

class RecordTextGolden : public testing::TestWithParam<Golden> {};

// Runs once for each table entry and compares whole strings, so even a stray space fails the case.
TEST_P(RecordTextGolden, Renders) { EXPECT_EQ(GetParam().render(), GetParam().expected); }

// Names each test after its table entry, for example
// EdgeCases/RecordTextGolden.Renders/DelayEffect, so a single case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(EdgeCases, RecordTextGolden, testing::ValuesIn(kGoldens),
                         [](const testing::TestParamInfo<Golden>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace club
