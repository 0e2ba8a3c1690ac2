/*
 * Checks how the type registry links C++ classes to full names and base types, and how it finds
 * the type of a live object. Registry entries are compared by address, since a class has one entry
 * that lookups by class, by name and by object all lead to. The registry is a shared instance, so
 * names registered by one test are still there for the next one in the same process.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineTypes.h"

namespace {

class RegisteredBehaviour : public engine::MonoBehaviour {};
// Left out of the registry on purpose, so that looking up an instance has to fall back to its
// base.
class UnregisteredBehaviour : public RegisteredBehaviour {};
class PlainHostClass {};

TEST(TypeRegistryTest, NamesBaseChainAndNearestRegisteredBase) {
  engine::Player player;
  auto& types = engine::TypeRegistry::Instance();
  const auto& registered = types.Register<RegisteredBehaviour, engine::MonoBehaviour>("Tests.RegisteredBehaviour");
  // Registering a class again hands back its first entry and ignores the new name.
  EXPECT_EQ(&registered, (&types.Register<RegisteredBehaviour, engine::MonoBehaviour>("Tests.Other")));
  EXPECT_EQ(registered.GetName(), "RegisteredBehaviour");
  EXPECT_EQ(types.FindByFullName("Tests.RegisteredBehaviour"), &registered);
  EXPECT_EQ(types.FindByName("RegisteredBehaviour"), &registered);
  // FindByName takes the short name without the namespace, so a full name finds nothing.
  EXPECT_EQ(types.FindByName("engine.GameObject"), nullptr);
  ASSERT_NE(types.Of<engine::Component>(), nullptr);
  EXPECT_TRUE(registered.IsSubclassOf(*types.Of<engine::Component>()));
  EXPECT_FALSE(types.Of<engine::Component>()->IsSubclassOf(registered));
  EXPECT_EQ(registered.GetDepth(), 4);  // MonoBehaviour, Behaviour, Component, Object

  engine::GameObject* go = engine::GameObject::Create("Holder");
  auto* derived = go->AddComponent<UnregisteredBehaviour>();
  // The object's own class has no entry, so the nearest registered base answers for it.
  EXPECT_EQ(types.TypeOf(derived), &registered);
  EXPECT_EQ(types.TypeOf(go)->GetFullName(), "engine.GameObject");
  EXPECT_EQ(types.TypeOf(go->GetTransform())->GetFullName(), "engine.Transform");
  EXPECT_TRUE(registered.IsInstance(derived));
  EXPECT_FALSE(registered.IsInstance(go->GetTransform()));
  EXPECT_EQ(types.TypeOf(nullptr), nullptr);

  // Registered without a base, the type starts a chain of its own, and engine objects are not
  // instances of it.
  const auto& plain = types.Register<PlainHostClass>("Tests.PlainHostClass");
  EXPECT_EQ(plain.GetBase(), nullptr);
  EXPECT_FALSE(plain.IsInstance(go));
}

TEST(TypeRegistryTest, RefusesUnregisteredBaseAndDuplicateFullName) {
  struct Orphan : engine::Component {};
  struct Child : Orphan {};
  // No Player is made in this test, so the engine's types are registered explicitly.
  // "engine.GameObject" must be taken before Twin asks for it.
  engine::RegisterEngineTypes();
  auto& types = engine::TypeRegistry::Instance();
  // Orphan has no entry, so Child's chain could not be linked up to Component; registration throws
  // instead of leaving a gap.
  EXPECT_THROW((types.Register<Child, Orphan>("Tests.Child")), std::logic_error);
  struct Twin {};
  EXPECT_THROW(types.Register<Twin>("engine.GameObject"), std::logic_error);
}

}  // namespace
