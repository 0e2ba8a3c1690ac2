// The binary form: constructor defaults, closed enumerations, bad data, fields of undefined numbers
// (dropped by ordinary records, kept by the protobuf-style ones) and the exact bytes of a few layouts.

#include <gtest/gtest.h>

#include <google/protobuf/unknown_field_set.h>

#include "RecordTestSupport.h"
#include "config/records/RecordCodec.h"
#include "config/records/RecordRegistry.h"
#include "config/records/RecordXml.h"
#include "config/records/Records.pb.h"

namespace club {
namespace {

using test::Bytes;
using test::FieldValue;
using test::Hex;

// One row of kDefaults. Everything is a string so that one test body can serve all record types by
// name; the value is compared with the text FieldValue returns, such as "37" or "true".
struct Default {
  const char* record;
  const char* field;
  const char* value;  // enumerations by number
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of the type it
// prints.
void PrintTo(const Default& p, std::ostream* os) { *os << p.record << "." << p.field; }

// Every default that is not the unset value, and the enumeration fields whose unset value is not the
// enumeration's first value.
const Default kDefaults[] = {
    {"ConfPlayerTemplete", "boneinfor", "37"},
    {"ConfUIInfo", "inspection_frequency", "10"},
    {"ConfUIPanelInfo", "delete_time", "10"},
    {"ConfUIPanelInfo", "loadingPriority", "900"},
    {"PBAction", "act_actionType", "1002"},
    {"PBBuilding", "b_buildingType", "3"},
    {"PBBuilding", "b_upgradeCostType", "101"},
    {"PBResourceBuilding", "production_type", "101"},
    {"PBBuildingAppear", "type", "3"},
    {"PBCharacter", "weapon_type", "1"},
    {"PBChipMatchRule", "chip_type", "1"},
    {"PBCombinedChips", "horizontal", "true"},
    {"PBCombinedChips", "vertical", "true"},
    {"PBMixedBombs", "destroy_width", "1"},
    {"PBBlocks", "combine_unlock", "1"},
    {"PBBlocks", "match_unlock", "1"},
    {"PBBlocks", "bomb_unlock", "1"},
    {"PBBlocks", "bomb_throught", "true"},
    {"PBDragonBase", "cost_resType", "101"},
    {"PBDragonRefreshCost", "costResType", "101"},
    {"PBDropEntity", "drop_type", "1"},
    {"PBCondition", "cd_conditionType", "1"},
    {"PBItem", "type", "1"},
    {"PBRewardEntity", "RewardType", "1"},
    {"PBResourceValue", "type", "101"},
    {"PBWeaponIntensifyAttr", "intensify_type", "1"},
    {"PBLottery", "resource_type", "101"},
    {"PBPlayerTitle", "pt_upgradeEffect", "1"},
    {"PBShop", "type", "1"},
    {"PBReplayStepLog", "type", "1"},
    {"PBSkillEffectUnit", "spine_socket_name", "20"},
    {"PBSkillEffectUnit", "rotation_socketName", "20"},
    {"PBSkillActorUnit", "action_type", "1"},
    {"PBSkillFlyTargetUnit", "fly_start_spine_socket_name", "20"},
    {"PBSkillFlyTargetUnit", "fly_end_spine_socket_name", "20"},
    {"PBSkillFlyTargetUnit", "fly_easetype", "1"},
    {"PBSwapMatchBonus", "swap_type", "1"},
    {"PBKiteTargetConfig", "relation", "1"},
    {"PBMatchConfig", "matchType", "1"},
    {"PBMatchConfig", "matchGenerateType", "0"},
    {"PBTask", "task_type", "2"},
    {"PBTaskGroup", "group_type", "1"},
    {"PBWeapon", "weapon_type", "1"},
    // ESide declares Side_None (8) first; the unset gravity is still Side_Bottom (0).
    {"PBChessBoard", "default_gravity", "0"},
    {"PBCell", "gravity_side", "0"},
    {"PBMatch3Record", "record_type", "0"},
    {"PBReplayLog", "result", "0"},
    {"PBSkill", "s_target", "0"},
};

class RecordDefaults : public testing::TestWithParam<Default> {};

// Zero bytes are a valid record with nothing set. ConfUIInfo.inspection_frequency then reads 10,
// yet encoding gives zero bytes again: a default is what the getter answers, not a value that
// counts as set.
TEST_P(RecordDefaults, AbsentFromBinaryData) {
  std::string error;
  const auto record = RecordCodec::Decode(GetParam().record, "", &error);
  ASSERT_NE(record, nullptr) << error;
  EXPECT_EQ(FieldValue(*record, GetParam().field), GetParam().value);
  EXPECT_EQ(RecordCodec::Encode(*record), "");
}

// The same defaults must hold when an XML element lacks the field. The attribute "unrelated"
// belongs to no field and must not make reading fail. For a record type without an XML form the
// opposite is checked: FromXml has to refuse even an empty element.
TEST_P(RecordDefaults, AbsentFromXmlElement) {
  const std::string name = GetParam().record;
  const auto record = RecordRegistry::Instance().Create(name);
  std::string error;
  if (RecordRegistry::Instance().Find(name)->info->xmlForm) {
    ASSERT_TRUE(RecordXml::FromXml("<" + name + " unrelated=\"1\"/>", *record, &error)) << error;
    EXPECT_EQ(FieldValue(*record, GetParam().field), GetParam().value);
  } else {
    EXPECT_FALSE(RecordXml::FromXml("<" + name + "/>", *record, &error));
  }
}

// Record and field together form the test name, so a pair may appear once in the table; PBBlocks
// has several rows that differ by field.
INSTANTIATE_TEST_SUITE_P(Constructor, RecordDefaults, testing::ValuesIn(kDefaults),
                         [](const testing::TestParamInfo<Default>& info) {
                           return std::string(info.param.record) + "_" + info.param.field;
                         });

TEST(RecordDefaultsSet, DataCarryingTheUnsetValueOverridesTheDefault) {
  PBCombinedChips chips;
  // A tag byte is the field number times 8 plus the wire type: 18 is field 3 as a varint and 20 is
  // field 4. Both fields default to true, so a zero in the data must count as a value and not as
  // absence.
  ASSERT_TRUE(RecordCodec::Decode(Bytes("18 00 20 01"), chips));  // horizontal false, vertical true
  EXPECT_FALSE(chips.horizontal());
  EXPECT_TRUE(chips.vertical());
  PBMixedBombs bombs;
  ASSERT_TRUE(RecordCodec::Decode(Bytes("28 00"), bombs));
  EXPECT_EQ(bombs.destroy_width(), 0u);
  // The zero has to be written although it is the type's unset value; left out, the next reader
  // would get the default 1.
  EXPECT_EQ(Hex(RecordCodec::Encode(bombs)), "28 00");
}

// One row of kBadData: `what` names the test, `hex` is the input, and `errorPart` need only occur
// somewhere in the message, so the wording around it is free to change.
struct BadData {
  const char* what;
  const char* record;
  const char* hex;
  const char* errorPart;
};

void PrintTo(const BadData& p, std::ostream* os) { *os << p.what; }

// In "10 88 27" the varint is 8 + 39 * 128 = 5000. The -1 takes ten bytes because a negative
// number is extended to 64 bits first. In "2a 02 28 09" the bad 9 sits in a nested cell, and the
// message names the nested field. The truncated rows promise more than they hold: "0a 05 61"
// announces five bytes of string and has one, "22 04 0a 01" announces four bytes of nested record
// and has two, and "08" ends right after its tag.
const BadData kBadData[] = {
    {"BuildingTypeZero", "PBBuilding", "10 00", "PBBuilding.b_buildingType: 0 is no value of ESBuildingType"},
    {"ShopTypeZero", "PBShop", "10 00", "0 is no value of EShopType"},
    {"UnusedChipType28", "PBChip", "10 1c", "28 is no value of EChipType"},
    {"ItemTypeUnlisted", "PBItem", "10 88 27", "5000 is no value of EItemType"},
    {"NegativeEnumNumber", "PBTask", "20 ff ff ff ff ff ff ff ff ff 01", "-1 is no value of ESTaskType"},
    {"GravityNineInNestedCell", "PBChessBoard", "2a 02 28 09", "PBCell.gravity_side: 9 is no value of ESide"},
    {"WireTypeOfAString", "PBBuilding", "0a 01 00", "PBBuilding.b_id: the data's wire type does not fit"},
    {"WireTypeOfAFixed32ForAString", "PBBIPlot", "0d 00 00 00 00", "PBBIPlot.plot_id: the data's wire type"},
    {"WireTypeInProtobufStyleRecord", "ConfQualityInfo", "0d 00 00 00 00", "the data's wire type does not fit"},
    {"TruncatedVarint", "PBBuilding", "08", "truncated or malformed"},
    {"TruncatedString", "PBBIPlot", "0a 05 61", "truncated or malformed"},
    {"TruncatedNestedRecord", "ConfUIInfo", "22 04 0a 01", "truncated or malformed"},
    {"FieldNumberZero", "PBBIPlot", "00 01", "truncated or malformed"},
};

class RecordBadData : public testing::TestWithParam<BadData> {};

// One bad field costs the whole record: the result is null, not a partly filled record, and the
// error says why.
TEST_P(RecordBadData, FailsTheWholeDecode) {
  std::string error;
  EXPECT_EQ(RecordCodec::Decode(GetParam().record, Bytes(GetParam().hex), &error), nullptr);
  EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
}

// `what` becomes the test name, so it must be unique in the table and use letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Decode, RecordBadData, testing::ValuesIn(kBadData),
                         [](const testing::TestParamInfo<BadData>& info) { return std::string(info.param.what); });

TEST(RecordCodec, FailedDecodeLeavesTheRecordEmpty) {
  PBBuilding building;
  building.set_b_id(4);
  // The first field, 08 07, is good and would set b_id to 7; the enumeration number 0 after it is
  // not. Neither that 7 nor the 4 set beforehand may remain, and the building type is back at its
  // default.
  EXPECT_FALSE(RecordCodec::Decode(Bytes("08 07 10 00"), building));
  EXPECT_FALSE(building.has_b_id());
  EXPECT_EQ(building.b_buildingtype(), ESBuildingType::BuildingType_GoldMine);
}

TEST(RecordCodec, ListedEnumerationNumbersAreRead) {
  PBCell cell;
  // Number 8 is a listed value of ESide, whereas 9 in the same field is rejected in kBadData: what
  // counts is the list of values.
  ASSERT_TRUE(RecordCodec::Decode(Bytes("28 08"), cell));
  EXPECT_EQ(cell.gravity_side(), ESide::Side_None);
  PBDropEntity drop;
  ASSERT_TRUE(RecordCodec::Decode(Bytes("08 09"), drop));
  EXPECT_EQ(drop.drop_type(), ESDropType::DropType_Group);
}

TEST(RecordCodec, UnknownTypeName) {
  std::string error;
  EXPECT_EQ(RecordCodec::Decode("PBNoSuchRecord", "", &error), nullptr);
  EXPECT_EQ(error, "no record type named PBNoSuchRecord");
}

// One row of kUnknown. `reencoded` is what must come out after reading `input` and writing it
// again, and it is empty where nothing survives.
struct Unknown {
  const char* what;
  const char* record;
  const char* input;
  const char* reencoded;
};

void PrintTo(const Unknown& p, std::ostream* os) { *os << p.what; }

// Ordinary records skip numbers they do not define; the protobuf-style ones keep them, in the order
// read, after their own fields.
const Unknown kUnknown[] = {
    {"UserAccountSkipsFiveAndSeven", "PBUserAccount", "08 01 28 05 3a 01 78 42 01 74", "08 01 42 01 74"},
    {"CellSkipsEightNineAndThirteenToSixteen", "PBCell", "08 01 40 01 48 02 68 03 75 00 00 00 00 7a 00 80 01 04",
     "08 01"},
    {"CellLayerSkipsFourSixSeven", "PBCellLayer", "20 01 30 02 3a 00 48 01", "48 01"},
    {"BirthPatternSkipsThreeAndFive", "PBBirthPattern", "18 01 28 02 38 03", "38 03"},
    {"HeroPowerConfigSkipsFourToSixAndEight", "PBHeroPowerConfig", "20 01 2a 00 30 02 40 03 48 04", "48 04"},
    {"TutorialDialogSkipsFiveSixEightNine", "PBTutorialDialog", "28 01 30 02 40 03 4a 01 61 50 07", "50 07"},
    {"PlotStepSkipsSixAndSeven", "PBPlotStep", "30 01 3a 00 08 02", "08 02"},
    {"PlayerDataSkipsTwoAndFive", "PBPlayerData", "12 00 2a 01 00 38 01", "38 01"},
    {"AccountDataSkipsFive", "PBAccountData", "2a 01 62", ""},
    {"NestedOrdinaryRecordSkipsToo", "ConfUIInfo", "22 04 48 01 10 02", "22 02 10 02"},
    {"HardWareConfigKeepsOneToTen",
     "ConfHardWareConfig",
     "08 01 12 01 61 1d 00 00 80 3f 21 00 00 00 00 00 00 f0 3f 28 02 30 03 38 04 40 05 48 06 50 07 5a 03 0a 01 63",
     "5a 03 0a 01 63 08 01 12 01 61 1d 00 00 80 3f 21 00 00 00 00 00 00 f0 3f 28 02 30 03 38 04 40 05 48 06 50 07"},
    {"QualityInfoKeepsTwo", "ConfQualityInfo", "10 05", "10 05"},
    {"DeviceInfoKeepsUnknownAfterItsFields", "ConfDeviceInfo", "20 09 0a 01 61", "0a 01 61 20 09"},
    {"NestedProtobufStyleRecordKeepsToo", "ConfQualityInfoConfig", "0a 02 10 05", "0a 02 10 05"},
};

class RecordUnknownFields : public testing::TestWithParam<Unknown> {};

// PBUserAccount reads 28 05 (field 5) and 3a 01 78 (field 7) and drops both, so fields 1 and 8 are
// written back. In ConfDeviceInfo the unknown field 4 arrives first, 20 09, but is written after
// the known field 1. ConfHardWareConfig shows the same with ten kept fields: its own field 11, tag
// 5a, moves from the end to the front.
TEST_P(RecordUnknownFields, KeptOrDropped) {
  std::string error;
  const auto record = RecordCodec::Decode(GetParam().record, Bytes(GetParam().input), &error);
  ASSERT_NE(record, nullptr) << error;
  // The expected text goes through Bytes and Hex as well, so its spacing in the table does not
  // matter.
  EXPECT_EQ(Hex(RecordCodec::Encode(*record)), Hex(Bytes(GetParam().reencoded)));
}

INSTANTIATE_TEST_SUITE_P(Decode, RecordUnknownFields, testing::ValuesIn(kUnknown),
                         [](const testing::TestParamInfo<Unknown>& info) { return std::string(info.param.what); });

TEST(RecordCodec, ProtobufStyleRecordsGiveAccessToTheFieldsTheyKeep) {
  ConfQualityInfo info;
  // 08 03 is the known field 1. 10 05 is number 2, which the record does not define, so it must be
  // found among the unknown fields with its value intact.
  ASSERT_TRUE(RecordCodec::Decode(Bytes("08 03 10 05"), info));
  EXPECT_EQ(info.qualitysettingslevel(), 3);
  ASSERT_EQ(info.unknown_fields().field_count(), 1);
  EXPECT_EQ(info.unknown_fields().field(0).number(), 2);
  EXPECT_EQ(info.unknown_fields().field(0).varint(), 5u);
}

TEST(RecordCodec, ImplicitPresenceLeavesOutUnsetValues) {
  ConfQualityInfo info;
  // All three calls store the type's unset value. This kind of record does not remember that a
  // plain field was set, so nothing is written.
  info.set_showparticleeffect(false);
  info.set_shaderlod(0);
  info.set_screenresolution(0.0f);
  EXPECT_EQ(RecordCodec::Encode(info), "");
  ConfQualityInfoConfig config;
  config.mutable_highqualityinfo()->set_antialiasing(0);
  config.mutable_lowqualityinfo()->set_antialiasing(2);
  // Presence is tracked for nested records: the high preset was touched and appears as field 1
  // with length 0, the low one is field 3 holding field 4 = 2, and the medium one was never
  // touched and is missing.
  EXPECT_EQ(Hex(RecordCodec::Encode(config)), "0a 00 1a 02 20 02");  // a set preset stays, empty or not
  // while an ordinary record writes what was set, unset value or not
  PBBIPlot plot;
  plot.set_plot_id("");
  EXPECT_EQ(Hex(RecordCodec::Encode(plot)), "0a 00");
}

TEST(RecordCodec, ProtobufStyleRecordWithoutAPresetKeepsItUnset) {
  ConfQualityInfoConfig config;
  // Field 2, two bytes long, holds field 5 = 1. The high preset must stay absent, not turn into an
  // empty record, because an empty one would be written again.
  ASSERT_TRUE(RecordCodec::Decode(Bytes("12 02 28 01"), config));
  EXPECT_FALSE(config.has_highqualityinfo());
  EXPECT_TRUE(config.mediumqualityinfo().showparticleeffect());
  ConfQualityInfo info;
  ASSERT_TRUE(RecordCodec::Decode("", info));
  EXPECT_EQ(info.screenresolution(), 0.0f);
  EXPECT_FALSE(info.showscreeneffect());
}

TEST(RecordCodec, InterleavedListElementsKeepArrivalOrder) {
  // drop_list(id 5), id 1, drop_list(id 6), id_b 9, drop_list(id 7)
  PBDropGroup group;
  // Tag 1a is field 3 with a length; its elements are separated by fields 1 and 4. A decoder that
  // treated each run as a new list would end up with the 7 alone.
  ASSERT_TRUE(RecordCodec::Decode(Bytes("1a 02 10 05 08 01 1a 02 10 06 20 09 1a 02 10 07"), group));
  ASSERT_EQ(group.drop_list_size(), 3);
  EXPECT_EQ(group.drop_list(0).drop_id(), 5u);
  EXPECT_EQ(group.drop_list(1).drop_id(), 6u);
  EXPECT_EQ(group.drop_list(2).drop_id(), 7u);
  EXPECT_EQ(group.id(), 1u);
  EXPECT_EQ(group.id_b(), 9u);
  // two lists of one record: each keeps its own elements in data order
  ConfUIFuncInfo func;
  ASSERT_TRUE(RecordCodec::Decode(Bytes("12 01 61 2a 01 78 12 01 62 2a 01 79"), func));
  EXPECT_EQ(func.accompanying(0), "a");
  EXPECT_EQ(func.accompanying(1), "b");
  EXPECT_EQ(func.close_accompanying(0), "x");
  EXPECT_EQ(func.close_accompanying(1), "y");
}

// Decode starts from an empty record. Merging into the old content would leave two elements, 1 and
// 7.
TEST(RecordCodec, DecodingReplacesEarlierContent) {
  PBArea area;
  area.add_pos_id_list(1);
  ASSERT_TRUE(RecordCodec::Decode(Bytes("10 07"), area));
  ASSERT_EQ(area.pos_id_list_size(), 1);
  EXPECT_EQ(area.pos_id_list(0), 7);
}

TEST(RecordCodec, WireLayouts) {
  // tags 11 and 12 of the hardware lists
  ConfHardWareConfig hardware;
  hardware.add_cpuhardware()->set_cpu_name("a");
  hardware.add_gpuhardware()->set_quality(2);
  // Tag 5a is 11 * 8 + 2 and 62 is 12 * 8 + 2, both length-delimited.
  EXPECT_EQ(Hex(RecordCodec::Encode(hardware)), "5a 03 0a 01 61 62 02 10 02");
  // a negative int32 takes ten bytes
  PBBIPvpEnter enter;
  enter.set_pvp_type(-2);
  // The number is extended to 64 bits before it is written in groups of seven bits, hence ten
  // bytes. In PBBIPvpEnd below the same bit pattern in an unsigned 32-bit field takes five and
  // reads as 4294967294.
  EXPECT_EQ(Hex(RecordCodec::Encode(enter)), "10 fe ff ff ff ff ff ff ff ff 01");
  PBBIPvpEnd end;
  ASSERT_TRUE(RecordCodec::Decode(Bytes("10 fe ff ff ff 0f"), end));
  EXPECT_EQ(end.pvp_type(), 4294967294u);
  // lists are never packed; float lists are fixed 32-bit, int lists varints
  PBCharacterGrow grow;
  grow.add_adv_cost(1);
  grow.add_adv_cost(2);
  grow.add_adv_atk(1.0f);
  // The costs were added first, but field 5 (2d, fixed 32-bit) comes out before field 8, which
  // repeats its tag 40 for each element.
  EXPECT_EQ(Hex(RecordCodec::Encode(grow)), "2d 00 00 80 3f 40 01 40 02");
  // a 64-bit timestamp beyond 32 bits
  PBUserAccount account;
  // Five groups of zero bits come before the final 1, so the value is 1 shifted left by 5 * 7 =
  // 35.
  ASSERT_TRUE(RecordCodec::Decode(Bytes("48 80 80 80 80 80 01"), account));
  EXPECT_EQ(account.timestamp(), 1LL << 35);
  // field 9 before 10 in tag order, whatever the declaration order
  PBChip chip;
  chip.add_grade_resource("g");
  chip.mutable_properties()->set_interactive(true);
  EXPECT_EQ(Hex(RecordCodec::Encode(chip)), "4a 02 08 01 52 01 67");
  // Reading does not depend on tag order: field 10 comes before field 9 here.
  ASSERT_TRUE(RecordCodec::Decode(Bytes("52 01 67 4a 02 08 01"), chip));
  EXPECT_TRUE(chip.properties().interactive());
  EXPECT_EQ(chip.grade_resource(0), "g");
}

TEST(RecordCodec, PackedListsFromOtherWritersAreRead) {
  PBArea area;
  // Tag 12 is field 2 with a length, so 07 and 09 are two elements in one block. This is the one
  // different wire type a number list has to accept. Writing gives each element its own tag again.
  ASSERT_TRUE(RecordCodec::Decode(Bytes("12 02 07 09"), area));
  ASSERT_EQ(area.pos_id_list_size(), 2);
  EXPECT_EQ(area.pos_id_list(1), 9);
  EXPECT_EQ(Hex(RecordCodec::Encode(area)), "10 07 10 09");
}

TEST(RecordCodec, EmptyRecordsHaveNoBytes) {
  EXPECT_EQ(RecordCodec::Encode(NetEmptyRecord()), "");
  EXPECT_EQ(RecordCodec::Encode(PBEnumDefine()), "");
  EXPECT_NE(RecordCodec::Decode("PBEnumDefine", ""), nullptr);
  // A record type without fields still accepts data: field 1 is skipped like any undefined number
  // and is no error.
  EXPECT_NE(RecordCodec::Decode("NetEmptyRecord", Bytes("08 01")), nullptr);  // skipped
}

}  // namespace
}  // namespace club
