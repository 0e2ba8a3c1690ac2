/*
 * Turns protobuf file descriptors into the lookup tables that encoding, decoding and the type
 * queries read. WithFiles merges new files over those a schema already has and builds a whole new
 * Pool, where Build goes in a fixed order: descriptors, types with empty plans, field plans, name
 * numbers, then the sorted type list and its index. A finished Pool is shared as const, so
 * WithoutType can return a schema that differs only in its hidden names. Callers get raw pointers
 * into the Pool, which are valid only while some schema keeps it alive.
 */
#include "platform/luapb/PbSchema.h"

#include "platform/luapb/PbError.h"

#include <google/protobuf/descriptor.pb.h>

#include <algorithm>
#include <map>
#include <unordered_map>

namespace luapb {

namespace gp = google::protobuf;

namespace {

// Gives the wire type of a single element; packing is recorded separately. Maps are message fields
// and so give Bytes, while bool, enum and the varint integers fall to the default.
WireType WireTypeOf(gp::FieldDescriptor::Type type) {
  switch (type) {
    case gp::FieldDescriptor::TYPE_DOUBLE:
    case gp::FieldDescriptor::TYPE_FIXED64:
    case gp::FieldDescriptor::TYPE_SFIXED64:
      return WireType::Fixed64;
    case gp::FieldDescriptor::TYPE_FLOAT:
    case gp::FieldDescriptor::TYPE_FIXED32:
    case gp::FieldDescriptor::TYPE_SFIXED32:
      return WireType::Fixed32;
    case gp::FieldDescriptor::TYPE_STRING:
    case gp::FieldDescriptor::TYPE_BYTES:
    case gp::FieldDescriptor::TYPE_MESSAGE:
      return WireType::Bytes;
    case gp::FieldDescriptor::TYPE_GROUP:
      return WireType::StartGroup;
    default:
      return WireType::Varint;
  }
}

// Keeps the first error of a build, as "file: element: message".
class FirstErrorCollector : public gp::DescriptorPool::ErrorCollector {
 public:
  void AddError(const std::string& filename, const std::string& element, const gp::Message*, ErrorLocation,
                const std::string& message) override {
    // Only the first error is kept, as the ones after it are often just its consequences.
    if (first_.empty())
      first_ = filename + ": " + (element.empty() ? std::string() : element + ": ") + message;
  }
  const std::string& First() const { return first_; }

 private:
  std::string first_;
};

}  // namespace

// True only for integers. A double also takes eight bytes but is left out, since a Lua number can
// hold it exactly.
bool FieldPlan::Is64Bit() const {
  switch (type) {
    case gp::FieldDescriptor::TYPE_INT64:
    case gp::FieldDescriptor::TYPE_UINT64:
    case gp::FieldDescriptor::TYPE_SINT64:
    case gp::FieldDescriptor::TYPE_FIXED64:
    case gp::FieldDescriptor::TYPE_SFIXED64:
      return true;
    default:
      return false;
  }
}

const char* FieldPlan::Label() const {
  // Packed has to be tested first, because a packed field is repeated as well.
  if (packed) return "packed";
  if (repeated) return "repeated";
  return descriptor->is_required() ? "required" : "optional";
}

// Binary search that relies on fields being in ascending number order. The number stays 64 bits
// wide in the comparison, so a huge one can't wrap around to an existing field.
const FieldPlan* MessagePlan::FindSparse(std::uint64_t number) const {
  const auto it = std::lower_bound(fields.begin(), fields.end(), number,
                                   [](const FieldPlan& field, std::uint64_t n) { return field.number < n; });
  return it != fields.end() && it->number == number ? &*it : nullptr;
}

const FieldPlan* MessagePlan::FindByName(std::string_view name) const {
  for (const FieldPlan& field : fields)
    if (field.name == name) return &field;
  return nullptr;
}

const char* TypeEntry::KindName() const {
  switch (kind) {
    case Kind::Enum:
      return "enum";
    case Kind::Map:
      return "map";
    default:
      return "message";
  }
}

// Everything one load produces. The keys of index are views of the fullName strings in types, and
// fieldNames points at strings inside plans, so neither may be reordered, extended or copied once
// Build is done.
struct PbSchema::Pool {
  std::map<std::string, gp::FileDescriptorProto> files;
  gp::DescriptorPool descriptors;
  // Held by pointer so that a plan keeps its address while the vector grows; entries and field
  // plans refer to plans by address.
  std::vector<std::unique_ptr<MessagePlan>> plans;
  std::vector<TypeEntry> types;                             // sorted by full name
  std::vector<const std::string*> fieldNames;               // by FieldPlan::nameIndex - 1
  std::unordered_map<std::string_view, std::size_t> index;  // full name without the dot -> types

  // Builds every file into descriptors, imports first and the files named in first before the
  // others (so that a conflict is blamed on a newly loaded file); throws PbError on the first problem.
  void Build(const std::vector<std::string>& first);

 private:
  void BuildFile(const std::string& name, std::vector<std::string>& path, FirstErrorCollector& errors);
  void AddMessage(const gp::Descriptor* descriptor,
                  std::unordered_map<const gp::Descriptor*, MessagePlan*>& plansByType);
  void AddEnum(const gp::EnumDescriptor* descriptor);
  void PlanFields(MessagePlan& plan,
                  const std::unordered_map<const gp::Descriptor*, MessagePlan*>& plansByType);
};

// Builds a file after its imports, depth first. The path holds the chain of files still being
// worked on, from the starting file to the one that imports this one.
void PbSchema::Pool::BuildFile(const std::string& name, std::vector<std::string>& path,
                               FirstErrorCollector& errors) {
  // Ends the recursion for imports shared by several files, and lets Build go over all files again
  // after the first group.
  if (descriptors.FindFileByName(name) != nullptr) return;
  // If a imports b and b imports a, the path is a, b when a comes up again, and the message reads
  // "a: imports itself through b".
  if (std::find(path.begin(), path.end(), name) != path.end())
    throw PbError(name + ": imports itself through " + path.back());
  const auto it = files.find(name);
  // Build starts only from names that are in files, so a missing one is always an import and the
  // path has a last element to blame.
  if (it == files.end()) throw PbError(path.back() + ": imports \"" + name + "\", which is not loaded");
  path.push_back(name);
  // The descriptor pool accepts a file only when its dependencies are already in it.
  for (const std::string& dependency : it->second.dependency()) BuildFile(dependency, path, errors);
  path.pop_back();
  if (descriptors.BuildFileCollectingErrors(it->second, &errors) == nullptr)
    throw PbError(errors.First().empty() ? name + ": invalid file descriptor" : errors.First());
}

// Registers a message and everything nested in it, map entry types included, with its fields still
// unplanned. PlanFields runs later, so types that refer to themselves or to each other find their
// plans.
void PbSchema::Pool::AddMessage(const gp::Descriptor* descriptor,
                                std::unordered_map<const gp::Descriptor*, MessagePlan*>& plansByType) {
  auto plan = std::make_unique<MessagePlan>();
  plan->descriptor = descriptor;
  plan->fullName = "." + descriptor->full_name();
  plan->mapEntry = descriptor->options().map_entry();
  plansByType[descriptor] = plan.get();
  types.push_back({plan->fullName, descriptor->name(),
                   plan->mapEntry ? TypeEntry::Kind::Map : TypeEntry::Kind::Message, plan.get(), nullptr});
  // Moving the unique_ptr leaves the plan where it is, so the raw pointers stored just before
  // remain valid. The local variable is empty from here on.
  plans.push_back(std::move(plan));
  for (int i = 0; i < descriptor->nested_type_count(); ++i)
    AddMessage(descriptor->nested_type(i), plansByType);
  for (int i = 0; i < descriptor->enum_type_count(); ++i) AddEnum(descriptor->enum_type(i));
}

void PbSchema::Pool::AddEnum(const gp::EnumDescriptor* descriptor) {
  types.push_back(
      {"." + descriptor->full_name(), descriptor->name(), TypeEntry::Kind::Enum, nullptr, descriptor});
}

void PbSchema::Pool::PlanFields(MessagePlan& plan,
                                const std::unordered_map<const gp::Descriptor*, MessagePlan*>& plansByType) {
  const gp::Descriptor* descriptor = plan.descriptor;
  // Counts real oneofs only. Protobuf places the synthetic ones of proto3 optional fields after
  // them, so the index of a real oneof always fits this vector.
  plan.oneofs.resize(static_cast<std::size_t>(descriptor->real_oneof_decl_count()));
  for (int i = 0; i < descriptor->field_count(); ++i) {
    const gp::FieldDescriptor* fd = descriptor->field(i);
    FieldPlan field;
    field.descriptor = fd;
    field.name = fd->name();
    field.number = static_cast<std::uint32_t>(fd->number());
    field.type = fd->type();
    field.wireType = WireTypeOf(fd->type());
    field.repeated = fd->is_repeated();
    field.packed = fd->is_packed();
    field.packable = fd->is_packable();
    field.map = fd->is_map();
    // Repeated fields have no presence either, so they must be excluded explicitly.
    field.implicitPresence = !fd->is_repeated() && !fd->has_presence();
    if (const gp::OneofDescriptor* oneof = fd->real_containing_oneof()) field.oneof = oneof->index();
    if (fd->message_type() != nullptr) {
      // Every message of every file is registered before the first call to PlanFields, so the
      // lookup finds its entry.
      field.message = plansByType.at(fd->message_type());
      field.typeName = field.message->fullName;
    } else if (fd->enum_type() != nullptr) {
      field.enumType = fd->enum_type();
      field.typeName = "." + fd->enum_type()->full_name();
    } else {
      field.typeName = gp::FieldDescriptor::TypeName(fd->type());
    }
    // Copying the field to its proto form yields the default as text for any type, without a
    // separate accessor for each. A field without an explicit default keeps defaultText empty.
    if (fd->has_default_value()) {
      gp::FieldDescriptorProto proto;
      fd->CopyTo(&proto);
      field.defaultText = proto.default_value();
    }
    plan.hasImplicitPresence = plan.hasImplicitPresence || field.implicitPresence;
    plan.fields.push_back(std::move(field));
  }
  // Sorts by number and remembers the declared order. Fields declared with numbers 5, 1, 3 give
  // order 1, 2, 0; after sorting to 1, 3, 5, declared is 2, 0, 1, so the first declared field is
  // found at index 2.
  std::vector<std::uint32_t> order(plan.fields.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t a, std::uint32_t b) { return plan.fields[a].number < plan.fields[b].number; });
  std::vector<FieldPlan> sorted;
  sorted.reserve(order.size());
  plan.declared.assign(order.size(), 0);
  for (std::uint32_t position = 0; position < order.size(); ++position) {
    plan.declared[order[position]] = position;
    sorted.push_back(std::move(plan.fields[order[position]]));
  }
  plan.fields = std::move(sorted);
  // Must follow the sort, because the oneof lists store positions in the sorted vector.
  for (std::uint32_t i = 0; i < plan.fields.size(); ++i)
    if (plan.fields[i].oneof >= 0) plan.oneofs[static_cast<std::size_t>(plan.fields[i].oneof)].push_back(i);
  // A direct table for the usual small field numbers; others go through a binary search.
  constexpr std::uint32_t kDenseLimit = 1024;
  const std::uint32_t highest = plan.fields.empty() ? 0 : plan.fields.back().number;
  // A highest number of 5 makes 6 slots, with slot 0 unused. A highest number of 20000 makes 1025,
  // and that field is found by FindSparse. Without fields there is one slot, holding -1.
  plan.byNumber.assign(std::min(highest, kDenseLimit) + 1, -1);
  // Since the numbers ascend, the loop can stop at the first one above the limit.
  for (std::uint32_t i = 0; i < plan.fields.size() && plan.fields[i].number <= kDenseLimit; ++i)
    plan.byNumber[plan.fields[i].number] = static_cast<std::int32_t>(i);
}

void PbSchema::Pool::Build(const std::vector<std::string>& first) {
  FirstErrorCollector errors;
  std::vector<std::string> path;
  for (const std::string& name : first) BuildFile(name, path, errors);
  for (const auto& [name, file] : files) BuildFile(name, path, errors);
  std::unordered_map<const gp::Descriptor*, MessagePlan*> plansByType;
  for (const auto& [name, file] : files) {
    // Can't be null: the loops above either built each file or threw.
    const gp::FileDescriptor* fd = descriptors.FindFileByName(name);
    for (int i = 0; i < fd->message_type_count(); ++i) AddMessage(fd->message_type(i), plansByType);
    for (int i = 0; i < fd->enum_type_count(); ++i) AddEnum(fd->enum_type(i));
  }
  for (const auto& plan : plans) PlanFields(*plan, plansByType);
  // Must come after all PlanFields calls, whose sorting moves the name strings. Indexes start at
  // 1, so 0 remains the value of a field that has not been numbered.
  for (const auto& plan : plans)
    for (FieldPlan& field : plan->fields) {
      fieldNames.push_back(&field.name);
      field.nameIndex = static_cast<int>(fieldNames.size());
    }
  // Sorted before indexing, because index stores positions in types and views of its strings, and
  // a sort would upset both.
  std::sort(types.begin(), types.end(),
            [](const TypeEntry& a, const TypeEntry& b) { return a.fullName < b.fullName; });
  index.reserve(types.size());
  for (std::size_t i = 0; i < types.size(); ++i)
    index.emplace(std::string_view(types[i].fullName).substr(1), i);
}

PbSchema::PbSchema() : pool_(std::make_shared<Pool>()) {}

PbSchema::PbSchema(std::shared_ptr<const Pool> pool, std::set<std::string, std::less<>> hidden)
    : pool_(std::move(pool)), hidden_(std::move(hidden)) {}

PbSchema::~PbSchema() = default;

// Builds a new Pool from all files, old and new, as a descriptor pool can't replace a file it has
// already built. This schema isn't touched, so a throw midway leaves it usable.
std::unique_ptr<PbSchema> PbSchema::WithFiles(const gp::FileDescriptorSet& set) const {
  auto pool = std::make_shared<Pool>();
  pool->files = pool_->files;
  for (const gp::FileDescriptorProto& file : set.file()) {
    if (file.name().empty()) throw PbError("a file of the descriptor set has no name");
    // A file with a known name replaces the old one; if the set holds the same name twice, the
    // later one wins.
    pool->files[file.name()] = file;
  }
  // With files a and b loaded and a set of b and c, only a is kept and built first. If a imports
  // b, it is checked against the new b.
  std::vector<std::string> kept;
  for (const auto& [name, file] : pool_->files)
    if (std::none_of(set.file().begin(), set.file().end(), [&](const auto& f) { return f.name() == name; }))
      kept.push_back(name);
  pool->Build(kept);
  // A type cleared by name comes back when a file that defines it is loaded again.
  std::set<std::string, std::less<>> hidden;
  for (const std::string& name : hidden_) {
    // Needs the finished descriptors, so it runs after Build. Hidden names are stored without the
    // leading dot, the form this lookup expects.
    const gp::FileDescriptor* file = pool->descriptors.FindFileContainingSymbol(name);
    const bool reloaded =
        file != nullptr && std::any_of(set.file().begin(), set.file().end(),
                                       [&](const auto& f) { return f.name() == file->name(); });
    if (!reloaded) hidden.insert(name);
  }
  return std::unique_ptr<PbSchema>(new PbSchema(std::move(pool), std::move(hidden)));
}

// Shares the Pool and copies only the set of hidden names. Just the exact name is hidden: types
// nested in it can still be found, and fields of that type keep their plan.
std::unique_ptr<PbSchema> PbSchema::WithoutType(std::string_view name) const {
  auto hidden = hidden_;
  if (const TypeEntry* entry = Find(name)) hidden.insert(entry->fullName.substr(1));
  return std::unique_ptr<PbSchema>(new PbSchema(pool_, std::move(hidden)));
}

// ".pkg.Msg" and "pkg.Msg" find the same type. The dot is removed first, because both index and
// hidden_ hold names without it.
const TypeEntry* PbSchema::Find(std::string_view name) const {
  if (!name.empty() && name.front() == '.') name.remove_prefix(1);
  const auto it = pool_->index.find(name);
  if (it == pool_->index.end()) return nullptr;
  if (!hidden_.empty() && hidden_.find(name) != hidden_.end()) return nullptr;
  return &pool_->types[it->second];
}

// An enum gives null just like an unknown name; callers that must tell them apart use Find.
const MessagePlan* PbSchema::FindMessage(std::string_view name) const {
  const TypeEntry* entry = Find(name);
  return entry == nullptr ? nullptr : entry->message;
}

std::size_t PbSchema::FieldNameCount() const {
  return pool_->fieldNames.size();
}

// The index must lie between 1 and FieldNameCount(); index 1 reads slot 0.
const std::string& PbSchema::FieldName(int nameIndex) const {
  return *pool_->fieldNames[static_cast<std::size_t>(nameIndex - 1)];
}

// Includes hidden types, so it is the bound for TypeAt and not the number of types a caller gets
// to see.
std::size_t PbSchema::TypeCount() const {
  return pool_->types.size();
}

// Null means either hidden or past the end, so a loop has to stop at TypeCount() and not at the
// first null.
const TypeEntry* PbSchema::TypeAt(std::size_t index) const {
  if (index >= pool_->types.size()) return nullptr;
  const TypeEntry& entry = pool_->types[index];
  if (!hidden_.empty() && hidden_.find(std::string_view(entry.fullName).substr(1)) != hidden_.end())
    return nullptr;
  return &entry;
}

}  // namespace luapb
