// Text dump of a menu tree: one line per item with every attribute that
// differs from its default, read back through the attribute getters.
#include <cstdio>

#include "ui/items.h"
#include "ui/menu.h"

namespace korvel {
namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string ListText(const StrList& list) {
  std::string text = "(";
  // The size test asks whether anything follows the opening parenthesis, so two texts A and B give
  // ("A","B") and an empty list gives ().
  for (const std::string& t : list) text += (text.size() > 1 ? "," : "") + Quoted(t);
  return text + ")";
}

std::string Number(double v) {
  char text[64];
  // %g keeps six significant digits, so 1234567 comes out as 1.23457e+06 and 8.0 as 8.
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string ItemRef(const WxMenuItem* item) {
  const std::string* label = WxFirst(item->labels);
  return WxMenuItemTypeName(item->type) + (label != nullptr ? ":" + Quoted(*label) : std::string());
}

// The value as text, or empty when it is the default.
std::string ValueText(int32_t attribute, const WxAttrValue& v) {
  if (const auto* n = std::get_if<int32_t>(&v)) {
    // The validation mark rests at -1, so a mark of 0 is a real value and is printed.
    const int32_t none = attribute == kAttValidationMark ? -1 : 0;
    return *n == none ? std::string() : std::to_string(*n);
  }
  // An empty string still yields a pair of quotes, so DumpItem does not take it for a default and
  // skip it.
  if (const auto* t = std::get_if<std::string>(&v)) return Quoted(*t);
  if (const auto* l = std::get_if<StrList>(&v)) return l->empty() ? std::string() : ListText(*l);
  if (const auto* p = std::get_if<WxPoint>(&v)) return "(" + Number(p->x) + "," + Number(p->y) + ")";
  if (const auto* b = std::get_if<WxBoundsChain>(&v)) {
    std::string text;
    for (const WxBounds& r : *b) {
      text += text.empty() ? "" : ",";
      // The operator codes are those Parser::Range stores: 0 is an open end, 1 and 2 are < and [,
      // 3 and 4 are > and ]. Lower 0 with code 2 and upper 10 with code 3 print as [0:10>.
      text += r.lowerOp == 0 ? "*" : (r.lowerOp == 2 ? "[" : "<") + Number(r.lower);
      text += ":";
      text += r.upperOp == 0 ? "*" : Number(r.upper) + (r.upperOp == 4 ? "]" : ">");
    }
    return text;
  }
  // Only the type and first label are given; following the pointer into its subtree could repeat
  // items or loop.
  if (const auto* i = std::get_if<WxMenuItem*>(&v)) return *i != nullptr ? ItemRef(*i) : std::string();
  if (const auto* c = std::get_if<WxTypeCodes>(&v)) {
    std::string text;
    bool allText = true;
    for (int32_t code : *c) {
      // One code other than text makes the whole row print, the text codes included, so positions
      // stay readable.
      allText = allText && code == kWxText;
      text += (text.empty() ? "" : ",") + std::to_string(code);
    }
    return allText ? std::string() : "(" + text + ")";
  }
  return std::string();
}

void DumpItem(const WxMenuItem* item, int depth, std::string& out) {
  out += std::string(static_cast<std::size_t>(depth) * 2, ' ');
  out += WxMenuItemTypeName(item->type);
  if (const auto* f = WxAs<WxInputField>(item)) out += "(" + WxFieldTypeName(f->fieldType) + ")";
  if (!item->labels.empty()) out += " " + ListText(item->labels);
  if (const auto* root = WxAs<WxRoot>(item)) {
    if (root->appName) out += " App=" + Quoted(*root->appName);
    out += " Startup=" + std::to_string(root->startupKind);
  }
  const uint64_t answered = WxCommonAttribs(item->type) | WxOwnAttribs(item->type);
  for (int32_t a = 0; a < kWxAttribCount; ++a) {
    // The shift needs attribute numbers below 64.
    if ((answered & (uint64_t{1} << a)) == 0) continue;
    WxAttrValue v;
    if (WxMenuItemGetAttrib(item, a, v) == 0) continue;
    const std::string text = ValueText(a, v);
    if (text.empty()) continue;
    const std::string name = WxAttribName(a);
    // An attribute without a name is shown by its number, such as #12=.
    out += " " + (name == "??????" ? "#" + std::to_string(a) : name) + "=" + text;
  }
  out += "\n";
  // Siblings are walked here by the parent, so the item the dump starts from brings its
  // descendants but not its own siblings.
  for (const WxMenuItem* c = item->child; c != nullptr; c = c->next) DumpItem(c, depth + 1, out);
}

}  // namespace

std::string WxMenuTreeDump(const WxMenuItem* item) {
  std::string out;
  if (item != nullptr) DumpItem(item, 0, out);
  return out;
}

}  // namespace korvel
