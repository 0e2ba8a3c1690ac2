#pragma once

#include "platform/luapb/PbPlan.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace google::protobuf {
class FileDescriptorSet;
}

namespace luapb {

// The types that scripts can name: a descriptor pool built from the loaded descriptor sets, with
// the plans of its messages. A schema never changes once built; loading or clearing makes a new one
// (the old one lives on while a call or an iterator still uses it).
class PbSchema {
 public:
  PbSchema();
  ~PbSchema();
  PbSchema(const PbSchema&) = delete;
  PbSchema& operator=(const PbSchema&) = delete;

  // A schema with this one's files plus those of set; a file of the same name is replaced.
  // Throws PbError naming the first problem (unknown import, conflicting symbol, ...).
  std::unique_ptr<PbSchema> WithFiles(const google::protobuf::FileDescriptorSet& set) const;
  // A schema without the named type (until a later load defines it again).
  std::unique_ptr<PbSchema> WithoutType(std::string_view name) const;

  // By full name, with or without the leading dot; null when unknown or cleared.
  const TypeEntry* Find(std::string_view name) const;
  const MessagePlan* FindMessage(std::string_view name) const;

  // Every field name of every message, for the name table that decode and encode index by
  // FieldPlan::nameIndex (from 1).
  std::size_t FieldNameCount() const;
  const std::string& FieldName(int nameIndex) const;

  // Every visible type, by full name.
  std::size_t TypeCount() const;
  const TypeEntry* TypeAt(std::size_t index) const;  // null for a cleared type

 private:
  struct Pool;
  PbSchema(std::shared_ptr<const Pool> pool, std::set<std::string, std::less<>> hidden);

  std::shared_ptr<const Pool> pool_;
  std::set<std::string, std::less<>> hidden_;  // full names without the leading dot
};

}  // namespace luapb
