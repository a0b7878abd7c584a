/*
 * Keeps each DC's drawing state and picks the pen, brush and font a DC draws with. States live in
 * one process-wide map keyed by handle. Each entry holds a weak reference to its DC, so a gone
 * DC's entry is pruned on a later lookup, and a handle that now names another DC starts again from
 * default state. A DC with nothing of a kind selected draws with a stock object, and the stock
 * table is built once, on the first GetStockObject call.
 */
#include "platform/gdi/draw.h"
#include "platform/gdi/draw_objects.h"
#include "platform/gdi/text.h"

#include <map>

namespace win {
using namespace gdi_detail;

namespace {

struct StateEntry {
  // Weak, so the table never keeps a DC alive.
  std::weak_ptr<DcObject> dc;
  DcDrawState state;
};

// Kept beside the DCs; an entry whose DC has gone is dropped when its handle is looked up.
std::map<HDC, StateEntry>& states() {
  static std::map<HDC, StateEntry> all;
  return all;
}

template <class T> std::shared_ptr<T> selected(HDC dc, std::uint32_t type, int stockIndex) {
  if (auto obj = find<T>(GetCurrentObject(dc, type)))
    return obj;
  // A missing selection, or a handle of another type, makes find return null and falls back to the
  // stock object.
  return find<T>(GetStockObject(stockIndex));
}

HGDIOBJ makeStock(std::shared_ptr<GdiObject> object) {
  return insertStockObject(std::move(object));
}

} // namespace

namespace gdi_detail {

DcDrawState* drawState(HDC h) {
  auto dc = find<DcObject>(h);
  if (!dc)
    return nullptr;
  auto& all = states();
  // Drop what belongs to DCs that are gone, so the table stays as small as the live DCs.
  for (auto it = all.begin(); it != all.end();)
    it = it->second.dc.expired() ? all.erase(it) : std::next(it);
  auto it = all.find(h);
  // A live entry for another DC object under this handle is replaced, giving the new DC default
  // colours and position.
  if (it == all.end() || it->second.dc.lock() != dc)
    it = all.insert_or_assign(h, StateEntry{dc, {}}).first;
  return &it->second.state;
}

std::shared_ptr<PenObject> selectedPen(HDC dc) {
  return selected<PenObject>(dc, OBJ_PEN, BLACK_PEN);
}
std::shared_ptr<BrushObject> selectedBrush(HDC dc) {
  return selected<BrushObject>(dc, OBJ_BRUSH, WHITE_BRUSH);
}
std::shared_ptr<FontObject> selectedFont(HDC dc) {
  return selected<FontObject>(dc, OBJ_FONT, DEFAULT_GUI_FONT);
}

} // namespace gdi_detail

HGDIOBJ GetStockObject(int index) {
  // Built once, on first use, as a function-local static.
  static const std::map<int, HGDIOBJ> stock = [] {
    std::map<int, HGDIOBJ> m;
    m[WHITE_BRUSH] = makeStock(std::make_shared<BrushObject>(false, RGB(255, 255, 255)));
    m[LTGRAY_BRUSH] = makeStock(std::make_shared<BrushObject>(false, RGB(192, 192, 192)));
    m[GRAY_BRUSH] = makeStock(std::make_shared<BrushObject>(false, RGB(128, 128, 128)));
    m[DKGRAY_BRUSH] = makeStock(std::make_shared<BrushObject>(false, RGB(64, 64, 64)));
    m[BLACK_BRUSH] = makeStock(std::make_shared<BrushObject>(false, RGB(0, 0, 0)));
    m[NULL_BRUSH] = makeStock(std::make_shared<BrushObject>(true, 0));
    m[WHITE_PEN] = makeStock(std::make_shared<PenObject>(PS_SOLID, 1, RGB(255, 255, 255)));
    m[BLACK_PEN] = makeStock(std::make_shared<PenObject>(PS_SOLID, 1, RGB(0, 0, 0)));
    m[NULL_PEN] = makeStock(std::make_shared<PenObject>(PS_NULL, 1, 0));
    m[DEFAULT_GUI_FONT] = makeStock(std::make_shared<FontObject>(resolveDefaultFont()));
    return m;
  }();
  auto it = stock.find(index);
  // Indices absent from the table, such as 9 through 16, give 0.
  return it == stock.end() ? 0 : it->second;
}

} // namespace win
