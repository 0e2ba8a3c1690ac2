// bundletool: builds bundle files and the manifest bundle from a folder of source assets, and lists
// what a bundle file holds.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <iterator>

#include "platform/engine/assets/BundleFormat.h"
#include "platform/engine/assets/Stream.h"
#include "tools/bundletool/BundleBuilder.h"

// Parses the command line into one of two subcommands, then builds bundles or prints a bundle
// file's table of contents. The option variables are bound by reference, so they hold user input
// once CLI11_PARSE has run. Exactly one subcommand is required, so whatever is not "build" is
// "list". A description that is not JSON returns 2, while an unreadable table of contents or a
// thrown exception returns 1.
int main(int argc, char** argv) {
  CLI::App app{"Builds asset bundles and their manifest from a folder of source assets"};
  app.require_subcommand(1);

  bundletool::BuildOptions options;
  std::string descriptionFile;
  // -1 stands for "no key given". The range check admits only 0 to 255, so a user cannot enter it,
  // and key 0 stays distinct from no key.
  int xorKey = -1;
  auto* build = app.add_subcommand("build", "build the bundles of a description");
  build->add_option("--source", options.sourceDir, "folder of the source assets")
      ->required()
      ->check(CLI::ExistingDirectory);
  build->add_option("--description", descriptionFile, "build description (JSON)")
      ->required()
      ->check(CLI::ExistingFile);
  build->add_option("--out", options.outDir, "output folder")->required();
  build->add_option("--xor-key", xorKey, "XOR the first byte of every content bundle with this byte (0-255)")
      ->check(CLI::Range(0, 255));
  build->add_option("--asset-map", options.assetMap, "write the \"<asset path>:<bundle>\" map here");

  std::string listed;
  int listKey = -1;
  auto* list = app.add_subcommand("list", "print a bundle file's table of contents");
  list->add_option("file", listed, "bundle file")->required()->check(CLI::ExistingFile);
  list->add_option("--xor-key", listKey, "the file's first byte is XORed with this byte")
      ->check(CLI::Range(0, 255));

  CLI11_PARSE(app, argc, argv);
  try {
    if (*build) {
      std::ifstream in(descriptionFile);
      // With exceptions switched off, a syntax error yields a discarded value, which the next test
      // turns into a message naming the file.
      options.description = nlohmann::json::parse(in, nullptr, false);
      if (options.description.is_discarded()) {
        std::cerr << "bundletool: " << descriptionFile << " is not JSON\n";
        return 2;
      }
      if (xorKey >= 0) options.xorKey = static_cast<std::uint8_t>(xorKey);
      const auto result = bundletool::Build(options);
      std::cout << "built " << result.bundles.size() << " bundles and the manifest " << result.manifestName
                << "\n";
      return 0;
    }
    std::ifstream in(listed, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // XORing twice with the same byte restores the original: 0x55 ^ 0x0F is 0x5A, and 0x5A ^ 0x0F
    // is 0x55 again. An empty file has no first byte to index.
    if (listKey >= 0 && !bytes.empty()) bytes[0] ^= static_cast<std::uint8_t>(listKey);
    engine::MemoryStream stream(std::move(bytes));
    std::string error;
    auto toc = engine::BundleFormat::ReadToc(stream, &error);
    if (!toc) {
      std::cerr << "bundletool: " << listed << ": " << error << "\n";
      return 1;
    }
    std::cout << "bundle " << toc->name << "\n";
    for (const auto& scene : toc->scenes) std::cout << "scene " << scene << "\n";
    for (const auto& entry : toc->entries) {
      std::cout << engine::AssetKindName(entry.kind) << " " << entry.path << " (" << entry.size
                << " bytes)\n";
    }
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "bundletool: " << e.what() << "\n";
    return 1;
  }
}
