// Truncated, corrupt and wrong-format bundle files fail cleanly: no bundle (or no asset), an error
// in the log, never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/BundleFormat.h"
#include "platform/engine/assets/PngCodec.h"
#include "platform/engine/assets/Stream.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "tests/platform/engine_assets/AssetSources.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDir.h"

namespace {
using namespace engine;

// Packs two entries, and their order matters: the corruption test counts back from the end of the
// file and relies on the PNG being the last entry.
std::vector<std::uint8_t> SmallBundle() {
  BundleWriter writer("small.bundle");
  BundleEntryInfo text;
  text.path = "Assets/a.txt";
  text.name = "a";
  text.kind = AssetKind::TextAsset;
  writer.Add(text, {'a', 'b', 'c'});
  BundleEntryInfo image;
  image.path = "Assets/b.png";
  image.name = "b";
  image.kind = AssetKind::Texture2D;
  writer.Add(image, PngCodec::Encode(2, 2, std::vector<Color32>(4, Color32{1, 2, 3, 255}), true));
  return writer.Finish();
}

// Reads the table size from header bytes 12 to 15, lowest byte first: 0x2c, 0x01, 0, 0 gives 44 +
// 256 = 300. The last byte is widened before the shift because 0x80 or more shifted by 24 does not
// fit a signed int. The vector must hold at least 16 bytes; nothing here checks that.
std::size_t TocSize(const std::vector<std::uint8_t>& bytes) {
  return bytes[12] | (bytes[13] << 8) | (bytes[14] << 16) | (static_cast<std::size_t>(bytes[15]) << 24);
}

// Rewrites the table of contents (and its checksum), as a hostile builder could.
std::vector<std::uint8_t> WithToc(std::vector<std::uint8_t> bytes, const std::string& toc) {
  const std::size_t oldSize = TocSize(bytes);
  // The entry data begins right behind the 32-byte header and the old table, so with a 300-byte
  // table it starts at byte 332. It is carried over unchanged, whatever the length of the new
  // table.
  const auto rest = bytes.begin() + 32 + static_cast<std::ptrdiff_t>(oldSize);
  // Sized once and filled: GCC 12 misreads the growth of a 32-byte vector by insert at -O2.
  std::vector<std::uint8_t> out(32 + toc.size() + static_cast<std::size_t>(bytes.end() - rest));
  std::copy(bytes.begin(), bytes.begin() + 32, out.begin());
  std::copy(toc.begin(), toc.end(), out.begin() + 32);
  std::copy(rest, bytes.end(), out.begin() + 32 + static_cast<std::ptrdiff_t>(toc.size()));
  const auto size = static_cast<std::uint32_t>(toc.size());
  std::memcpy(out.data() + 12, &size, 4);
  // The checksum covers the table text alone. With the size and checksum both matching, the loader
  // gets past those checks and has to judge the table's content, which is what the cases built
  // with this helper are after.
  const std::uint32_t crc = Crc32({reinterpret_cast<const std::uint8_t*>(toc.data()), toc.size()});
  std::memcpy(out.data() + 16, &crc, 4);
  return out;
}

std::string Toc(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin() + 32, bytes.begin() + 32 + static_cast<std::ptrdiff_t>(TocSize(bytes)));
}

TEST(BundleFailures, TruncatedOrWrongFilesGiveNoBundle) {
  Player player;
  test_support::ConsoleCapture console(false);
  const auto good = SmallBundle();
  ASSERT_NE(AssetBundle::LoadFromMemory(good), nullptr);
  // The good bundle has to go before the broken variants are tried. Most of them carry the same
  // bundle name, and a name that is still loaded is refused, which would make a case pass for the
  // wrong reason.
  AssetBundle::UnloadAllAssetBundles(true);

  const std::string toc = Toc(good);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // These inputs stop at different depths: 16 bytes are half the header, 32 are the header with no
  // table, 42 reach ten bytes into the table, and the cut of 5 bytes at the end leaves the table
  // whole but the data short.
  std::vector<Case> cases = {
      {"empty", {}},
      {"half a header", std::vector<std::uint8_t>(good.begin(), good.begin() + 16)},
      {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 32)},
      {"cut in the table", std::vector<std::uint8_t>(good.begin(), good.begin() + 32 + 10)},
      {"cut in the data", std::vector<std::uint8_t>(good.begin(), good.end() - 5)},
      {"a PNG", PngCodec::Encode(1, 1, std::vector<Color32>(1), true)},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
  };
  // Works on a fresh copy, so the cases do not add up. The index is not checked and must lie
  // inside the good bundle.
  auto patched = [&](std::size_t at, std::uint8_t value) {
    auto b = good;
    b[at] = value;
    return b;
  };
  cases.push_back({"wrong magic", patched(0, 'X')});
  cases.push_back({"future version", patched(8, 9)});
  // Byte 40 is the ninth byte of the table (40 - 32 = 8). Flipping one bit guarantees a changed
  // value while the checksum in the header stays the old one.
  cases.push_back({"table checksum", patched(40, static_cast<std::uint8_t>(good[40] ^ 1))});
  // Byte 15 is the top byte of the table size, so the size becomes at least 0x7f000000, about 2.1
  // billion bytes, far more than the file holds.
  cases.push_back({"huge table size", patched(15, 0x7f)});
  cases.push_back({"huge data size", patched(31, 0x7f)});
  cases.push_back({"table not JSON", WithToc(good, "not json at all")});
  cases.push_back({"table not an object", WithToc(good, "[1,2,3]")});
  cases.push_back({"no asset list", WithToc(good, R"({"name":"x"})")});
  cases.push_back(
      {"entry outside the data",
       WithToc(
           good,
           R"({"name":"x","assets":[{"path":"a","kind":"textAsset","offset":99999,"size":3,"crc":0}]})")});
  // The size is 2^64 - 1. Added to offset 1 in 64-bit arithmetic it wraps to 0, so a plain check
  // of offset plus size against the data length would let this entry through.
  cases.push_back(
      {"size overflowing",
       WithToc(
           good,
           R"({"name":"x","assets":[{"path":"a","kind":"textAsset","offset":1,"size":18446744073709551615,"crc":0}]})")});
  cases.push_back(
      {"negative offset",
       WithToc(good,
               R"({"name":"x","assets":[{"path":"a","kind":"textAsset","offset":-1,"size":3,"crc":0}]})")});
  cases.push_back(
      {"unknown kind",
       WithToc(good, R"({"name":"x","assets":[{"path":"a","kind":"virus","offset":0,"size":3,"crc":0}]})")});
  cases.push_back(
      {"no path",
       WithToc(good, R"({"name":"x","assets":[{"kind":"textAsset","offset":0,"size":3,"crc":0}]})")});

  test_support::TempDir dir;
  for (const auto& c : cases) {
    // Cleared for each case so that the count below sees only the error of the load from memory.
    // The file loads further down log after that count.
    console.Clear();
    EXPECT_EQ(AssetBundle::LoadFromMemory(c.bytes), nullptr) << c.what;
    EXPECT_EQ(console.Count(LogType::Error), 1u) << c.what;
    // The same through a file and through the asynchronous road.
    assets_test::WriteAll(dir.Path() / "b.bundle", c.bytes);
    EXPECT_EQ(AssetBundle::LoadFromFile(dir.Path() / "b.bundle"), nullptr) << c.what;
    auto request = AssetBundle::LoadFromFileAsync(dir.Path() / "b.bundle");
    // One tick must be enough to finish the request, also when the load fails; a failed load still
    // ends as done, with a null bundle.
    player.Tick(1);
    ASSERT_TRUE(request->IsDone()) << c.what;
    EXPECT_EQ(request->GetAssetBundle(), nullptr) << c.what;
  }
  EXPECT_EQ(AssetBundle::LoadFromFile(dir.Path() / "missing.bundle"), nullptr);
  EXPECT_EQ(AssetBundle::LoadFromFile(dir.Path()), nullptr);  // a folder
  // A failed load must not leave a half-made bundle registered.
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST(BundleFailures, ACorruptEntryFailsAloneAndDecodingChecksItsInput) {
  Player player;
  test_support::ConsoleCapture console(false);
  auto bytes = SmallBundle();
  // Counting 30 back passes the 12-byte closing chunk of the PNG and stays inside the image, since
  // a PNG's signature, header chunk and closing chunk alone take 45 bytes.
  bytes[bytes.size() - 30] ^= 0xff;  // inside the PNG entry, the last one
  AssetBundle* bundle = AssetBundle::LoadFromMemory(bytes);
  ASSERT_NE(bundle, nullptr);  // the table is fine
  EXPECT_EQ(bundle->LoadAsset<Texture2D>("b"), nullptr);
  EXPECT_TRUE(console.Contains("checksum mismatch in Assets/b.png"));
  ASSERT_NE(bundle->LoadAsset<TextAsset>("a"), nullptr);
  bundle->Unload(true);

  // Entries whose checksums match but whose content does not decode.
  BundleWriter writer("bad.bundle");
  auto add = [&](const char* path, AssetKind kind, std::string content) {
    BundleEntryInfo entry;
    entry.path = path;
    entry.name = path;
    entry.kind = kind;
    // Add receives the checksum-worthy bytes as they are, so the fault lies in the content and
    // shows up only when the asset is decoded.
    writer.Add(entry, std::vector<std::uint8_t>(content.begin(), content.end()));
  };
  add("png", AssetKind::Texture2D, "not a png");
  add("sprite", AssetKind::Sprite, R"({"texture": {"asset": "png"}})");
  // The rectangle is 99 wide while the texture "ok" is 2 by 2. That texture is added further down;
  // the order does not matter because references are resolved by name at load time.
  add("rect", AssetKind::Sprite, R"({"texture": {"asset": "ok"}, "rect": [0, 0, 99, 1]})");
  // One vertex allows only index 0, so the index 5 points outside the mesh.
  add("mesh", AssetKind::Mesh, R"({"vertices": [[0,0,0]], "triangles": [0, 0, 5]})");
  add("shader", AssetKind::Shader, R"({"properties": [{"name": "_X", "type": "quantum"}]})");
  add("json", AssetKind::Material, "{{{");
  add("x.wav", AssetKind::AudioClip, "RIFF");
  add("data", AssetKind::DataAsset, R"({"type": "nobody.Registered", "fields": {}})");
  add("template", AssetKind::Template, R"({"root": {"name": 5}})");
  // The sprite names itself as its texture. Loading has to notice the cycle and fail instead of
  // recursing without end.
  add("loop", AssetKind::Sprite, R"({"texture": {"asset": "loop"}})");
  // 1e400 is beyond the range of a double, which ends near 1.8e308.
  add("nan", AssetKind::AnimationClip, R"({"length": 1e400})");
  BundleEntryInfo ok;
  ok.path = "ok";
  ok.name = "ok";
  ok.kind = AssetKind::Texture2D;
  writer.Add(ok, PngCodec::Encode(2, 2, std::vector<Color32>(4), true));
  AssetBundle* bad = AssetBundle::LoadFromMemory(writer.Finish());
  ASSERT_NE(bad, nullptr);
  for (const char* name :
       {"png", "sprite", "rect", "mesh", "shader", "json", "x.wav", "data", "template", "loop", "nan"}) {
    console.Clear();
    EXPECT_EQ(bad->LoadAsset(name), nullptr) << name;
    // A lower bound, unlike the exact count in the test above: here it matters only that the
    // failure was reported.
    EXPECT_GE(console.Count(LogType::Error), 1u) << name;
  }
  EXPECT_NE(bad->LoadAsset("ok"), nullptr);
  // Of the twelve entries only "ok" decodes, so loading everything skips the failures and returns
  // one asset.
  EXPECT_EQ(bad->LoadAllAssets().size(), 1u);
  bad->Unload(true);
}

}  // namespace
