// Records of the sample group read raw by a Lua chunk and decoded there with pb, over descriptors
// of the generated proto, against the C++ records: values, defaults and enumerations.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <sstream>

#include "config/GameConfigManager.h"
#include "config/records/Records.pb.h"
#include "platform/luapb/LuaPb.h"
#include "tests/core/FreshSingleton.h"

namespace club::test {
namespace {

// Plain Lua C functions carry no captured state, so the two readers below reach the manager
// through this pointer. The fixture sets it in its constructor and clears it in its destructor, so
// they may run only while a fixture lives.
GameConfigManager* g_manager = nullptr;

// The raw reads as the scripts get them: the body bytes and the type name, or nil.
int RawXml(lua_State* L) {
  std::string typeName;
  const std::optional<std::string> bytes = g_manager->GetXMLData(lua_tostring(L, 1), typeName);
  // Returning 0 hands the chunk no value at all, not an explicit nil. An assignment fills in nil
  // by itself, but a direct call argument has to be wrapped in parentheses to become one nil.
  if (!bytes) return 0;
  // Pushed with its length, because encoded records may hold zero bytes, at which a plain C string
  // push would stop.
  lua_pushlstring(L, bytes->data(), bytes->size());
  lua_pushlstring(L, typeName.data(), typeName.size());
  return 2;
}

int RawTemplate(lua_State* L) {
  std::string typeName;
  // Lua hands the id over as a number; it is narrowed to the unsigned key type here, so ids have
  // to be whole and not negative.
  const auto bytes = g_manager->GetISheetData(static_cast<std::uint32_t>(lua_tonumber(L, 1)), typeName);
  if (!bytes) return 0;
  lua_pushlstring(L, bytes->data(), bytes->size());
  lua_pushlstring(L, typeName.data(), typeName.size());
  return 2;
}

// How the scripts see a decoded record with the defaults of the fields it leaves out: each table
// reads missing scalars from pb.defaults of its type (the declared defaults; fields without one
// read as nil, as scripts expect of pb), nested records too.
constexpr const char* kWithDefaults = R"lua(
local function withDefaults(typeName, record)
  setmetatable(record, {__index = pb.defaults(typeName)})
  for name, _, fieldType, _, label in pb.fields(typeName) do
    local value = rawget(record, name)
    local _, _, kind = pb.type(fieldType)
    if value ~= nil and kind == "message" then
      if label == "repeated" then
        for _, element in ipairs(value) do withDefaults(fieldType, element) end
      else
        withDefaults(fieldType, value)
      end
    end
  end
  return record
end
local function decode(bytes, typeName) return withDefaults("club." .. typeName, pb.decode("club." .. typeName, bytes)) end
)lua";

// Holds one manager over the sample content and one Lua state per case. Members are built in the
// order of their declaration, so the player already runs when FreshSingleton asks for the manager,
// and it outlives the destructor body that closes the state.
class RecordsLuaTest : public ::testing::Test {
 protected:
  RecordsLuaTest() {
    manager.SetLocation({GameConfigManager::LoaderMode::AssetBundle, CLUB_SAMPLE_CONTENT_DIR "/", ""});
    manager.Init({{"xml_group.dat"}}, {{"xmlsheet_group.dat"}});
    g_manager = &manager;
    L = luaL_newstate();
    luaL_openlibs(L);
    // Each opener is called for exactly one result, which is popped again, so the stack is level
    // before the readers are registered. Chunks get pb through require in the prelude.
    for (lua_CFunction open :
         {luaopen_pb, luaopen_pb_io, luaopen_pb_conv, luaopen_pb_buffer, luaopen_pb_slice}) {
      lua_pushcfunction(L, open);
      lua_call(L, 0, 1);
      lua_pop(L, 1);
    }
    lua_register(L, "raw_xml", RawXml);
    lua_register(L, "raw_template", RawTemplate);
  }
  ~RecordsLuaTest() override {
    // The state goes first, so no Lua code can still call a reader once the pointer is cleared.
    lua_close(L);
    g_manager = nullptr;
  }

  // Runs the chunk; its one result as text, or "error: " and the message.
  std::string Run(const std::string& chunk) {
    // The prelude and the chunk are joined into one source because pb and decode are locals: a
    // chunk loaded separately would not see them. The assert turns a failed descriptor load into
    // an error that Run reports as text.
    const std::string prelude = "local pb = require 'pb'\nassert(pb.loadfile('" CLUB_RECORDS_DESCRIPTORS
                                "'))\n" +
                                std::string(kWithDefaults);
    // A failed load and a failed call both leave one message on top of the stack, so one branch
    // serves both. When the load fails, the call is skipped. On success the call leaves exactly
    // one value, nil if the chunk returned none.
    if (luaL_loadstring(L, (prelude + chunk).c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
      // Copied before the pop, since Lua guarantees the text only while its value is on the stack.
      std::string error = std::string("error: ") + lua_tostring(L, -1);
      lua_pop(L, 1);
      return error;
    }
    // Numbers convert to text here; nil, booleans and tables give a null pointer and so the
    // placeholder.
    std::string result = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "(not text)";
    lua_pop(L, 1);
    return result;
  }

  engine::Player player;
  GameConfigManager& manager = *FreshSingleton<GameConfigManager>();
  lua_State* L = nullptr;
};

// Both languages write the same records into one line of space-separated parts, and the two lines
// are compared whole, so a difference in any listed field, or in the number of panels or groups,
// fails the case.
TEST_F(RecordsLuaTest, PanelAndAtlasRecordsDecodeAsInCpp) {
  // The format follows what C++ streams print: %g writes a delete time of 10.0 as 10. The "or
  // false" and "or {}" parts cover fields without a declared default, which read as nil in Lua
  // while the C++ getters give false or an empty list.
  const std::string lua = Run(R"lua(
    local bytes, typeName = raw_xml("panel_config")
    local panels = decode(bytes, typeName)
    local out = {typeName, panels.canvas_count, panels.canvas_depth, panels.inspection_frequency}
    for _, p in ipairs(panels.panel_list.panel_info) do
      out[#out + 1] = string.format("%s/%d/%d/%s/%s/%g/%d", p.name, p.func_type, p.canvas_type,
        tostring(p.auto_remove or false), tostring(p.is_mask or false), p.delete_time, p.loadingPriority)
    end
    local f = panels.func_list.func_info[1]
    out[#out + 1] = f.func_type .. ":" .. #(f.accompanying or {}) .. ":" .. f.exclusion[1]
    local atlasBytes, atlasType = raw_xml("atlas_group_config")
    local atlases = decode(atlasBytes, atlasType)
    for _, g in ipairs(atlases.atlas_groups) do
      out[#out + 1] = g.key .. "=" .. g.level[1].atlasWidth .. "x" .. g.level[1].atlasHeight
    end
    out[#out + 1] = tostring((raw_xml("no such record")))
    return table.concat(out, " ")
  )lua");

  auto panels = manager.GetXmlData<ConfUIInfo>("panel_config");
  auto atlases = manager.GetXmlData<PBAtlasGroupConfig>("atlas_group_config");
  ASSERT_NE(panels, nullptr);
  ASSERT_NE(atlases, nullptr);
  std::ostringstream cpp;
  cpp << "ConfUIInfo " << panels->canvas_count() << " " << panels->canvas_depth() << " "
      << panels->inspection_frequency();
  // Keeps the field order of the Lua format string. The login panel, for one, comes out as
  // p_loginPanel/1/1/false/false/10/900, where 10 is the delete time and 900 the loading priority.
  for (const auto& p : panels->panel_list().panel_info()) {
    cpp << " " << p.name() << "/" << p.func_type() << "/" << p.canvas_type() << "/"
        << (p.auto_remove() ? "true" : "false") << "/" << (p.is_mask() ? "true" : "false") << "/"
        << p.delete_time() << "/" << p.loadingpriority();
  }
  // Index 0 here is index 1 in the chunk, as Lua lists start at one; the same holds for exclusion
  // and level.
  const auto& f = panels->func_list().func_info(0);
  cpp << " " << f.func_type() << ":" << f.accompanying_size() << ":" << f.exclusion(0);
  for (const auto& g : atlases->atlas_groups()) {
    cpp << " " << g.key() << "=" << g.level(0).atlaswidth() << "x" << g.level(0).atlasheight();
  }
  // Matches the chunk's last part, where the read of an unknown record name gives nil.
  cpp << " nil";
  EXPECT_EQ(lua, cpp.str());
  // The defaults that the file leaves out came through on both sides.
  EXPECT_NE(lua.find("p_loginPanel/1/1/false/false/10/900"), std::string::npos) << lua;
}

// The chunk picks its format by the type name that comes back with the bytes, so one loop handles
// both kinds of record. The C++ side has to know the type of each id beforehand.
TEST_F(RecordsLuaTest, TemplateRecordsWithEnumerationsAndDefaults) {
  const std::string lua = Run(R"lua(
    local out = {}
    for _, id in ipairs({1001, 1002, 2001}) do
      local bytes, typeName = raw_template(id)
      local r = decode(bytes, typeName)
      if typeName == "PBItem" then
        out[#out + 1] = string.format("%s:%d:%s:%s:%d:%d", typeName, r.id, tostring(r.type), r.name, r.sort or 0,
          #(r.reward_ids or {}))
      else
        out[#out + 1] = typeName .. ":" .. r.id .. ":" .. table.concat(r.text, "|")
      end
    end
    return table.concat(out, " ")
  )lua");
  std::ostringstream cpp;
  // Empty for the first item and a space afterwards, which gives the same spacing as table.concat.
  const char* separator = "";
  for (std::uint32_t id : {1001u, 1002u}) {
    auto item = manager.GetTplData<PBItem>(id);
    ASSERT_NE(item, nullptr);
    // Lua gets the enumeration as its name and not its number, so the C++ value is turned into its
    // name too.
    cpp << separator << "PBItem:" << item->id() << ":" << EItemType::Value_Name(item->type()) << ":"
        << item->name() << ":" << item->sort() << ":" << item->reward_ids_size();
    separator = " ";
  }
  auto source = manager.GetTplData<PBItem_source>(2001u);
  ASSERT_NE(source, nullptr);
  // The chunk joins however many texts the record has, so this also requires exactly two of them.
  cpp << " PBItem_source:" << source->id() << ":" << source->text(0) << "|" << source->text(1);
  EXPECT_EQ(lua, cpp.str());
  EXPECT_NE(lua.find("PBItem:1002:EIT_Resource:"), std::string::npos) << lua;  // the enumeration's default
}

}  // namespace
}  // namespace club::test
