// Each list's fill is kept as an answer of the database resting on the
// tables it read (in whatever directory the fill routine selected), so the
// rule of when a list no longer lists what it should is the database's own:
// a record of one of those tables made, written or deleted, or a directory
// it read in opened or closed. A list filled again reads as its first fill
// did; a list still current is not read again, as before.
#include "session/list_watch.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/state/module_state.h"
#include "qb/src/kept.h"
#include "session/listfill.h"
#include "ui/items.h"

namespace korvel {
namespace {

struct ListWatchState {
  ListWatchState() : lists(), readings() {}
  std::unordered_map<std::string, QbKept> lists;  // by the list's Ident
  // The fills under way (a fill routine may fill another list).
  std::vector<std::pair<std::string, std::unique_ptr<QbKept::Reading>>> readings;
};

ListWatchState& State() { return ModuleState<ListWatchState, Lifetime::Program, ResetLayer::Database>::Get(); }

std::string IdentOf(const WxDefineList& list) {
  const std::string* ident = WxFirst(list.ident);
  return ident != nullptr ? *ident : std::string();
}

// A list filled again because what it lists changed reads without counting
// its accesses: a session that kept its lists filled (until a routine asked
// for a refill) did not make that reading, and the model file keeps the
// counts such a session leaves.
void Begin(const WxDefineList& list, bool refill) {
  ListWatchState& s = State();
  KvListFillWaited(list.waiting);
  std::string ident = IdentOf(list);
  QbKept& kept = s.lists[ident];
  s.readings.emplace_back(std::move(ident),
                          std::make_unique<QbKept::Reading>(kept, QbKept::Scope::kEveryDirectory, !refill));
}

void End(const WxDefineList& list) {
  ListWatchState& s = State();
  KvListFillWaited(false);
  const std::string ident = IdentOf(list);
  if (s.readings.empty() || s.readings.back().first != ident) return;
  s.readings.pop_back();  // the reading ends: what it counted is known
  s.lists[ident].OnTablesRead();
}

bool Current(const WxDefineList& list) {
  ListWatchState& s = State();
  const auto it = s.lists.find(IdentOf(list));
  // A list filled before the watch began stays as it was filled.
  return it == s.lists.end() || it->second.Holds();
}

int Wait(const WxDefineList&, std::string_view routine, std::string_view action, bool first) {
  return KvListFillMayWait(routine, action, first);
}

}  // namespace

void KvInstallListWatch() { WxSetListWatch({Begin, End, Current, Wait}); }

}  // namespace korvel
