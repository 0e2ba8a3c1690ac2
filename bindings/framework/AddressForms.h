#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "panels/WidgetAddress.h"
#include "platform/bridge/Bridge.h"

// The binding rows of the panel manager's addressed operations, made from the operation itself.
// A host operation takes its address first (a WidgetAddress or a BehaviourAddress), then its own
// arguments:
//   static void PanelManager::SetImageFillAmount(const WidgetAddress& at, float amount);
// and its row lists the script forms by the length of the address, each calling the one operation:
//   L.Function("SetImageFillAmount", AddressRow<&PanelManager::SetImageFillAmount>);        // 3, 4, 5
//   L.Function("SetImageAlpha", AddressRow<&PanelManager::SetImageAlpha, kA2 | kA3>);       // 3, 4
// An operation that is a member of the panel manager (not static) is an instance member of the
// class: the object comes first and is checked by the binding frame. Rows with forms of one count
// that differ by type join case lists:
//   Rows<AddressCases<&Short>, CaseList<bridge::Case<&AddressForms<&Flagged>::A2, 3>>>
namespace club::bindings {

// The address forms of a row, by how many integers the address takes: for a widget address
// 2, 3 or 4; for a behaviour address 1, 2 or 3.
inline constexpr unsigned kA2 = 1;
inline constexpr unsigned kA3 = 2;
inline constexpr unsigned kA4 = 4;
inline constexpr unsigned kAllForms = kA2 | kA3 | kA4;

// An overload of the host operation, picked by its signature:
//   Pick<void(const WidgetAddress&, std::uint64_t)>(&PanelManager::SetImageColor)
template <class Sig>
constexpr Sig* Pick(Sig* function) {
  return function;
}

namespace address_forms {

using Id = std::int32_t;
using ClubFramework::BehaviourAddress;
using ClubFramework::WidgetAddress;

template <auto Op, class F = decltype(Op)>
struct Generated;

// The three script forms of a static operation on a widget address.
template <auto Op, class R, class... E>
struct Generated<Op, R (*)(const WidgetAddress&, E...)> {
  static R A2(Id p, Id w, E... e) { return Op(WidgetAddress(p, w), static_cast<E&&>(e)...); }
  static R A3(Id p, Id c, Id w, E... e) { return Op(WidgetAddress(p, c, w), static_cast<E&&>(e)...); }
  static R A4(Id p, Id c, Id g, Id w, E... e) { return Op(WidgetAddress(p, c, g, w), static_cast<E&&>(e)...); }
};
// ... of an instance operation on a widget address (the object first).
template <auto Op, class R, class C, class... E>
struct Generated<Op, R (C::*)(const WidgetAddress&, E...)> {
  static R A2(C* self, Id p, Id w, E... e) { return (self->*Op)(WidgetAddress(p, w), static_cast<E&&>(e)...); }
  static R A3(C* self, Id p, Id c, Id w, E... e) {
    return (self->*Op)(WidgetAddress(p, c, w), static_cast<E&&>(e)...);
  }
  static R A4(C* self, Id p, Id c, Id g, Id w, E... e) {
    return (self->*Op)(WidgetAddress(p, c, g, w), static_cast<E&&>(e)...);
  }
};
// ... of a static operation on a behaviour address.
template <auto Op, class R, class... E>
struct Generated<Op, R (*)(const BehaviourAddress&, E...)> {
  static R A2(Id p, E... e) { return Op(BehaviourAddress(p), static_cast<E&&>(e)...); }
  static R A3(Id p, Id c, E... e) { return Op(BehaviourAddress(p, c), static_cast<E&&>(e)...); }
  static R A4(Id p, Id c, Id g, E... e) { return Op(BehaviourAddress(p, c, g), static_cast<E&&>(e)...); }
};

}  // namespace address_forms

// The script forms of one operation as plain functions (A2, A3, A4: the shortest address first),
// for rows that need their own cases.
template <auto Op>
using AddressForms = address_forms::Generated<Op>;

// A list of overload cases, joined into one row by Rows.
template <class... Cases>
struct CaseList {};

namespace address_forms {

template <bool Keep, class Case>
using Maybe = std::conditional_t<Keep, CaseList<Case>, CaseList<>>;

template <class... Lists>
struct Join;
template <class... A>
struct Join<CaseList<A...>> {
  using Type = CaseList<A...>;
};
template <class... A, class... B, class... Rest>
struct Join<CaseList<A...>, CaseList<B...>, Rest...> : Join<CaseList<A..., B...>, Rest...> {};

template <class List>
struct RowOf;
template <class... Cases>
struct RowOf<CaseList<Cases...>> {
  static constexpr bridge::BoundFunction kRow = bridge::Overloads<Cases...>;
};

template <auto Op, unsigned Which>
struct CasesOf {
  using G = AddressForms<Op>;
  using Type = typename Join<Maybe<(Which & kA2) != 0, bridge::Case<&G::A2>>,
                             Maybe<(Which & kA3) != 0, bridge::Case<&G::A3>>,
                             Maybe<(Which & kA4) != 0, bridge::Case<&G::A4>>>::Type;
};

}  // namespace address_forms

// The overload cases of the chosen address forms of one operation (told apart by count).
template <auto Op, unsigned Which = kAllForms>
using AddressCases = typename address_forms::CasesOf<Op, Which>::Type;

// One binding row from case lists, in the order given (forms of one count are tried in that order).
template <class... Lists>
inline constexpr bridge::BoundFunction Rows = address_forms::RowOf<typename address_forms::Join<Lists...>::Type>::kRow;

// The row of one operation in the chosen address forms.
template <auto Op, unsigned Which = kAllForms>
inline constexpr bridge::BoundFunction AddressRow = Rows<AddressCases<Op, Which>>;

}  // namespace club::bindings
