// Per-type class rows of the menu items: constructor, copy, and the type's
// own attribute setter and getter. Private to the interface library.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "foundation/state/module_state.h"
#include "ui/menuitem.h"

namespace korvel {

// Result of an own setter or getter that leaves the attribute to the common
// part.
inline constexpr int kWxPassToCommon = -1;

struct WxItemClass {
  WxMenuItem* (*create)(WxMenuItem* parent, int32_t fieldType);
  // A new unlinked copy of the item (common part and own fields).
  WxMenuItem* (*copy)(const WxMenuItem* item);
  int (*set)(WxMenuItem* item, int32_t attribute, const WxAttrValue& value);
  int (*get)(const WxMenuItem* item, int32_t attribute, WxAttrValue& result);
  uint64_t common;
  uint64_t own;
};

constexpr uint64_t WxAttrMask(std::initializer_list<int32_t> attributes) {
  uint64_t mask = 0;
  for (int32_t a : attributes) mask |= uint64_t{1} << a;
  return mask;
}

// The class rows of the type codes, each noted when its type is first
// asked for (null until then, and for a type without one): a cache of
// WxClassOfFamilies, which a reset clears.
struct WxClassCache {
  const WxItemClass* byType[kWxMenuItemTypeCount] = {};
};
inline WxClassCache& WxClasses() { return ModuleState<WxClassCache, Lifetime::Program, ResetLayer::Interface>::Get(); }
// The class row of a type from the families, noted in WxClasses.
const WxItemClass* WxClassOfFamilies(int32_t type);

// The class row of a type, null for a type without one.
inline const WxItemClass* WxClassOf(int32_t type) {
  if (type >= 0 && type < kWxMenuItemTypeCount) {
    if (const WxItemClass* c = WxClasses().byType[static_cast<std::size_t>(type)]) return c;
  }
  return WxClassOfFamilies(type);
}

// Finishes a new item: initialises the common part, links it under parent
// and lets the Windows layer fill its window slots.
template <typename T>
T* WxNewItem(WxMenuItem* parent, int32_t type) {
  T* item = new T;    // (every member has its initialiser)
  item->type = type;  // (WxMenuItemInit, in line)
  if (parent != nullptr) WxMenuItemLink(parent, item);
  WxFillWindowSlots(item);
  return item;
}

// A copy of the record with links and windows cleared.
template <typename T>
T* WxCopyRecord(const WxMenuItem* item) {
  T* copy = new T(*static_cast<const T*>(item));
  copy->parent = copy->next = copy->child = nullptr;
  copy->window = copy->labelWindow = 0;
  return copy;
}

// Value accessors for setters: null when the value has another kind.
template <typename T>
const T* WxValueAs(const WxAttrValue& value) {
  return std::get_if<T>(&value);
}

}  // namespace korvel

namespace korvel {
// Class rows by family; each returns null for types of other families.
const WxItemClass* WxMenuFamilyClass(int32_t type);    // menus and buttons
const WxItemClass* WxDialogFamilyClass(int32_t type);  // dialogs, final buttons
const WxItemClass* WxFieldFamilyClass(int32_t type);   // input field, label
const WxItemClass* WxListFamilyClass(int32_t type);    // lists, matrix, selection
const WxItemClass* WxChoiceFamilyClass(int32_t type);  // choices, text edit

// Sets a condition list (IfState 22, IfAppState 20, IfFlag 21) replacing it,
// or adding the names that are missing when merge is set.
void WxSetConditionList(WxMenuItem* item, int32_t attribute, const StrList& names, bool merge);
}  // namespace korvel
