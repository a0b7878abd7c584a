#include "platform/forms/error.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/text.h"
#include "scroll_list_fixture.h"

#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace scrolltest {
namespace {

using List = controls::AeroListBox;

int errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const forms::Error& e) {
    return e.Number;
  }
  return 0;
}

class ListBoxTest : public FixedMetricsScrollListTest {
protected:
  static List& list() { return form().lst; }
  static void fill(int n) {
    for (int i = 0; i < n; ++i)
      list().AddItem(u"item " + std::u16string(1, char16_t(u'A' + i % 26)));
    form().log.clear();
  }
  static int rowY(int row) { return 2 + row * 13 + 6; }
  // Lets the event loop run (timers included) for `ms`, or until `done` holds (at most 5 s).
  static void pump(int ms, const std::function<bool()>& done = nullptr) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(done ? 5000 : ms);
    while (std::chrono::steady_clock::now() < end && !(done && done())) {
      win::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
};

TEST_F(ListBoxTest, HeightSnapsToWholeRows) {
  const struct {
    int twips, rows, pixels;
  } cases[] = {{3180, 16, 212}, {3225, 16, 212}, {3000, 15, 199}, {450, 2, 30}};
  for (const auto& c : cases) {
    list().Height(c.twips);
    EXPECT_EQ(list().visibleRows(), c.rows) << c.twips;
    EXPECT_EQ(win::GetClientRect(list().hWnd()).height(), c.pixels) << c.twips;
  }
}

// Every border style and row height ends in a height that holds whole rows inside the borders,
// reached within a few nested resizes; resizes nested deeper than that are cut off here (and
// counted), so a height that never settles fails instead of running the stack out.
TEST_F(ListBoxTest, HeightSettlesWhateverTheBordersAndRows) {
  const win::HWND h = list().hWnd();
  int depth = 0, deepest = 0;
  win::WNDPROC previous;
  previous = win::SetWindowProc(
      h, win::makeWindowProc([&](win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
        if (m != win::WM_SIZE)
          return win::CallWindowProc(previous, w, m, wp, lp);
        deepest = std::max(deepest, ++depth);
        const win::LRESULT r = depth > 8 ? 0 : win::CallWindowProc(previous, w, m, wp, lp);
        --depth;
        return r;
      }));
  for (int border : {0, 1, 2, 3, 4, -4, 7})
    for (int rowHeight : {1, 2, 3, 4, 5, 8, 13, 16})
      for (int twips : {450, 1000, 3180, 3225}) {
        win::setFixedTextMetricsForTests(7, rowHeight, rowHeight - 1);
        deepest = 0;
        list().BorderStyle(border);
        list().Height(twips);
        const int H = win::GetClientRect(h).height(), bs = std::abs(border);
        const std::string at = "border " + std::to_string(border) + ", rows of " +
                               std::to_string(rowHeight) + ", " + std::to_string(twips) + " twips";
        EXPECT_LE(deepest, 3) << at;
        EXPECT_EQ(list().rowHeight(), rowHeight) << at;
        EXPECT_EQ(H, list().visibleRows() * rowHeight + 4 * bs) << at;
        EXPECT_LE(H, twips / 15 + std::max(rowHeight, 4 * bs)) << at;
        list().BorderStyle(border); // a further layout finds the same height
        EXPECT_EQ(win::GetClientRect(h).height(), H) << at;
      }
  win::SetWindowProc(h, previous);
}

TEST_F(ListBoxTest, TheBarAppearsWithTheFirstItemThatDoesNotFit) {
  fill(16);
  EXPECT_FALSE(list().Bar.Visible());
  EXPECT_EQ(list().rowRect(0), (win::RECT{2, 2, 198, 15}));
  list().AddItem(u"17");
  EXPECT_TRUE(list().Bar.Visible());
  EXPECT_EQ(list().Bar.Max(), 1);
  EXPECT_EQ(list().Bar.LargeChange(), 1);
  EXPECT_EQ(list().rowRect(15).right, 200 - 17 - 2);
  EXPECT_EQ(win::GetClientRect(list().Bar.hWnd()), (win::RECT{0, 0, 17, 210}));
  list().RemoveItem(16);
  EXPECT_FALSE(list().Bar.Visible());
  EXPECT_EQ(list().rowRect(0).right, 198); // fitted to no bar: the border's margin stays
  EXPECT_EQ(form().log, u"");
}

TEST_F(ListBoxTest, ABarGrownLineByLineLooksAsOneDrawnAfresh) {
  // Lines that leave every part of the bar in place draw nothing; what shows must still be the
  // bar of the final range.
  for (int lines : {20, 60, 3000}) {
    fill(lines);
    const win::HWND bar = list().Bar.hWnd();
    const win::RECT r = win::GetClientRect(bar);
    std::vector<std::uint32_t> grown;
    for (int y = 0; y < r.height(); ++y)
      for (int x = 0; x < r.width(); ++x)
        grown.push_back(pixel(bar, x, y));
    list().Bar.Refresh();
    std::size_t i = 0;
    for (int y = 0; y < r.height(); ++y)
      for (int x = 0; x < r.width(); ++x)
        ASSERT_EQ(grown[i++], pixel(bar, x, y)) << x << "," << y << " after " << lines;
    list().Clear();
  }
}

TEST_F(ListBoxTest, PageAndArrowKeysMoveTheCurrentItem) {
  fill(40);
  const struct {
    int from, key, to, top;
  } cases[] = {
      {5, win::VK_NEXT, 20, 5},   {20, win::VK_PRIOR, 5, 5}, {10, win::VK_PRIOR, 0, 0},
      {30, win::VK_NEXT, 39, 24}, {0, win::VK_END, 39, 24},  {39, win::VK_HOME, 0, 0},
      {0, win::VK_UP, 0, 0},      {0, win::VK_DOWN, 1, 0},   {39, win::VK_DOWN, 39, 24},
  };
  for (const auto& c : cases) {
    list().ListIndex(c.from);
    win::input::pressKey(list().hWnd(), c.key);
    EXPECT_EQ(list().ListIndex(), c.to) << c.from << " key " << c.key;
    EXPECT_EQ(list().TopIndex(), c.top) << c.from << " key " << c.key;
  }
}

TEST_F(ListBoxTest, EnterClicksAndReselectsAllButTheFirstItem) {
  fill(5);
  list().ListIndex(0);
  form().log.clear();
  win::input::pressKey(list().hWnd(), win::VK_RETURN);
  EXPECT_EQ(form().log, u"k");
  list().ListIndex(3);
  form().log.clear();
  win::input::pressKey(list().hWnd(), win::VK_RETURN);
  EXPECT_EQ(form().log, u"ik");
}

TEST_F(ListBoxTest, BadValuesAndIndexesRaiseTheirErrors) {
  fill(5);
  const struct {
    const char* what;
    std::function<void()> call;
    int error;
  } cases[] = {
      {"ListIndex = ListCount", [] { list().ListIndex(5); }, 380},
      {"ListIndex = -2", [] { list().ListIndex(-2); }, 380},
      {"TopIndex on a short list", [] { list().TopIndex(0); }, 380},
      {"ItemText past the end", [] { list().ItemText(5); }, 381},
      {"ItemText below 0", [] { list().ItemText(-1, u"x"); }, 381},
      {"ItemSelected past the end", [] { list().ItemSelected(5, true); }, 381},
      {"ItemIcon past the end", [] { list().ItemIcon(7); }, 381},
      {"ModifyItem at ListCount", [] { list().ModifyItem(5, u"x"); }, 381},
      {"RemoveItem at ListCount", [] { list().RemoveItem(5); }, 381},
      {"InsertItem past the end", [] { list().InsertItem(6, u"x"); }, 381},
      {"FindFirst from below 0", [] { list().FindFirst(u"x", -1); }, 381},
  };
  for (const auto& c : cases)
    EXPECT_EQ(errorOf(c.call), c.error) << c.what;
  EXPECT_EQ(list().ListCount(), 5);
  EXPECT_EQ(list().ListIndex(), -1);
  list().Clear();
  EXPECT_EQ(errorOf([] { list().InsertItem(0, u"x"); }), 381);
  fill(40);
  EXPECT_EQ(errorOf([] { list().TopIndex(25); }), 380);
  list().TopIndex(24);
  EXPECT_EQ(list().TopIndex(), 24);
  EXPECT_EQ(form().log, u"stt"); // the bar's change, then the setter's own
}

TEST_F(ListBoxTest, ItemsKeepTheirIconsAndTheCurrentItemFollowsEdits) {
  list().AddItem(u"a");
  list().AddItem(u"b", 3);
  list().InsertItem(0, u"c", 3);
  EXPECT_EQ(list().ItemIcon(1), -1);
  EXPECT_EQ(list().ItemIconSelected(1), -1);
  EXPECT_EQ(list().ItemIconSelected(2), 3);
  EXPECT_EQ(list().ItemIcon(0), 3);
  EXPECT_EQ(list().ItemIconSelected(0), 0);
  list().ModifyItem(1, std::nullopt, 5);
  EXPECT_EQ(list().ItemText(1), u"a");
  EXPECT_EQ(list().ItemIcon(1), 5);
  EXPECT_EQ(list().ItemIconSelected(1), -1);

  list().ListIndex(2);
  list().RemoveItem(0); // above the current item
  EXPECT_EQ(list().ListIndex(), 1);
  list().InsertItem(0, u"d");
  EXPECT_EQ(list().ListIndex(), 2);
  list().RemoveItem(2); // the current item
  EXPECT_EQ(list().ListIndex(), -1);
  EXPECT_EQ(list().FindFirst(u"A"), -1);
  EXPECT_EQ(list().FindFirst(u"A", 0, true), 1);
}

// A PNG picture of w x h pixels: the left `opaqueColumns` in `color`, the rest transparent.
forms::Picture picture(int w, int h, QRgb color, int opaqueColumns) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < opaqueColumns; ++x)
      image.setPixel(x, y, color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return forms::Picture::fromBytes(bytes.toStdString());
}

TEST_F(ListBoxTest, RowsDrawTheirIconsFromTheImageListAndTheTextMovesRight) {
  const win::HWND h = list().hWnd();
  // The first column right of the border's margin where the row's text has ink.
  const auto firstInk = [&](int row, std::uint32_t back) {
    const win::RECT r = list().rowRect(row);
    for (int x = r.left + 1; x < r.right - 1; ++x)
      for (int y = r.top + 1; y < r.bottom - 1; ++y)
        if (pixel(h, x, y) != back)
          return x;
    return -1;
  };
  list().AddItem(u"WW", 1, 2);
  list().AddItem(u"WW", 0); // image lists count from 1: no icon
  list().AddItem(u"WW", 3); // past the list's end: no icon
  const int plain = firstInk(1, 0xFFFFFF);
  ASSERT_GT(plain, 0);

  auto images = std::make_shared<forms::ImageList>(8, 8);
  EXPECT_EQ(images->Add(picture(8, 8, qRgb(255, 0, 0), 4)), 1);
  EXPECT_EQ(images->Add(picture(8, 8, qRgb(0, 0, 255), 8)), 2);
  EXPECT_EQ(errorOf([&] { images->Add(picture(10, 10, qRgb(0, 0, 255), 10)); }), 35607);
  list().SetImageList(images);

  // Row 0 (top 2, 13 high) holds the 8 x 8 icon at x 2 + 2 x 1 = 4 and y 2 + (13 - 8) / 2, which
  // the holder's twips put on the even pixel 4; its transparent half shows the row's ground.
  const struct {
    int x, y;
    std::uint32_t color;
  } unselected[] = {{4, 4, 0x0000FF}, {7, 11, 0x0000FF}, {8, 4, 0xFFFFFF},
                    {4, 3, 0xFFFFFF}, {4, 12, 0xFFFFFF}, {11, 11, 0xFFFFFF}};
  for (const auto& p : unselected)
    EXPECT_EQ(pixel(h, p.x, p.y), p.color) << p.x << ", " << p.y;
  // The text moves right by the icon's width + 2 + 2 x 1, on rows without an icon too.
  EXPECT_EQ(firstInk(1, 0xFFFFFF), plain + 12);
  EXPECT_EQ(firstInk(2, 0xFFFFFF), plain + 12);

  // A selected row draws its selected icon, here opaque over all its width.
  list().ListIndex(0);
  EXPECT_EQ(pixel(h, 4, 4), 0xFF0000u);
  EXPECT_EQ(pixel(h, 11, 11), 0xFF0000u);
  EXPECT_EQ(pixel(h, 12, 11), 0xFDF4E2u);

  list().SetImageList(nullptr);
  list().ListIndex(-1);
  EXPECT_EQ(firstInk(0, 0xFFFFFF), plain);
}

TEST_F(ListBoxTest, SelectionInSingleAndMultipleMode) {
  fill(5);
  list().ItemSelected(2, true);
  EXPECT_EQ(list().ListIndex(), 2);
  list().ItemSelected(2, false);
  EXPECT_TRUE(list().ItemSelected(2));
  list().ListIndex(3);
  EXPECT_FALSE(list().ItemSelected(2));
  EXPECT_EQ(list().SelectedCount(), 1);
  list().SelectMode(1);
  list().ItemSelected(0, true);
  list().ItemSelected(4, true);
  EXPECT_EQ(list().SelectedCount(), 3);
  win::input::pressKey(list().hWnd(), win::VK_SPACE); // toggles the current item
  EXPECT_FALSE(list().ItemSelected(3));
  list().SelectMode(0); // back to one: only the current item stays selected
  EXPECT_EQ(list().SelectedCount(), 1);
  EXPECT_TRUE(list().ItemSelected(3));
}

TEST_F(ListBoxTest, OrderAndClearLeaveNothingSelected) {
  for (const char16_t* t : {u"b", u"a", u"c"})
    list().AddItem(t);
  list().ListIndex(1);
  list().Order();
  EXPECT_EQ(list().List(0) + list().List(1) + list().List(2), u"abc");
  EXPECT_EQ(list().ListIndex(), -1);
  EXPECT_EQ(list().SelectedCount(), 0);
  list().OrderType(1);
  list().Order();
  EXPECT_EQ(list().List(0) + list().List(1) + list().List(2), u"cba");
  fill(30);
  list().ListIndex(20);
  form().log.clear();
  list().Clear();
  EXPECT_EQ(form().log, u"");
  EXPECT_EQ(list().ListCount(), 0);
  EXPECT_EQ(list().ListIndex(), -1);
  EXPECT_FALSE(list().Bar.Visible());
  EXPECT_EQ(list().TopIndex(), 0);
}

TEST_F(ListBoxTest, FocusFrameTakesItsColourFromTheSelectionColour) {
  const struct {
    std::uint32_t backSelected;
    win::COLORREF frame;
  } cases[] = {{0xFDF4E2, 0xF7D592}, {0xFFFFFF, 0xFFFFFF}, {0x808080, 0}, {0x80000005, 0xFFFFFF}};
  fill(3);
  for (const auto& c : cases) {
    list().BackSelected(c.backSelected);
    EXPECT_EQ(list().focusFrameColor(), c.frame) << std::hex << c.backSelected;
  }
  list().BackSelected(0xFDF4E2);
  list().ListIndex(1);
  const win::RECT r = list().rowRect(1);
  EXPECT_EQ(pixel(list().hWnd(), r.left, r.top + 6), win::RGB(146, 213, 247));
  EXPECT_EQ(pixel(list().hWnd(), r.right - 3, r.top + 6), 0xFDF4E2u); // the selected row
  EXPECT_EQ(pixel(list().hWnd(), list().rowRect(2).left + 1, list().rowRect(2).top + 1), 0xFFFFFFu);
  EXPECT_EQ(pixel(list().hWnd(), 0, 100), List::kBorderColor);
  list().Focus(false); // the row is drawn again, without its frame
  EXPECT_EQ(pixel(list().hWnd(), r.left, r.top + 6), 0xFDF4E2u);
}

// The rightmost column with ink in a row.
int inkRight(win::HWND hwnd, const win::RECT& r) {
  int right = -1;
  for (int y = r.top + 1; y < r.bottom - 1; ++y)
    for (int x = r.left + 1; x < r.right - 1; ++x)
      if (ScrollListTest::pixel(hwnd, x, y) != 0xFFFFFFu)
        right = std::max(right, x);
  return right;
}

TEST_F(ListBoxTest, ItemTextIsDrawnPlain) {
  list().AddItem(u"&&&&&&");
  list().AddItem(u"&&&");
  list().Focus(false);
  const int six = inkRight(list().hWnd(), list().rowRect(0));
  const int three = inkRight(list().hWnd(), list().rowRect(1));
  ASSERT_GT(three, 0);
  EXPECT_GE(six - three, 12); // three more characters, none taken as an access key
}

// Lines wider than the list, as the history's rule of hyphens: the first rows are written across
// the whole width, then the bar comes and the rows end short of it. The column between the rows
// and the bar keeps nothing of those first lines once the list has painted.
TEST_F(ListBoxTest, TheGapBesideTheBarKeepsNothingOfTheWiderRows) {
  for (int i = 0; i < 30; ++i)
    list().AddItem(std::u16string(182, i % 3 == 2 ? u'-' : u'_'));
  ASSERT_TRUE(list().Bar.Visible());
  pump(100);
  const win::HWND h = list().hWnd();
  win::POINT bar{win::GetWindowRect(list().Bar.hWnd()).left, 0};
  win::ScreenToClient(h, bar);
  const int gap = list().rowRect(0).right;
  ASSERT_LT(gap, bar.x);
  for (int x = gap; x < bar.x; ++x)
    for (int y = 1; y < list().rowRect(list().visibleRows() - 1).bottom; ++y)
      ASSERT_EQ(pixel(h, x, y), 0xFFFFFFu) << x << "," << y;
}

TEST_F(ListBoxTest, MouseButtonsSelectExceptTheRightOne) {
  fill(10);
  win::input::click(list().hWnd(), 50, rowY(3));
  EXPECT_EQ(list().ListIndex(), 3);
  EXPECT_EQ(form().log, u"ik");
  win::input::click(list().hWnd(), 50, rowY(5), 2);
  EXPECT_EQ(list().ListIndex(), 3);
  win::input::click(list().hWnd(), 50, rowY(6), 4);
  EXPECT_EQ(list().ListIndex(), 6);
  win::input::doubleClick(list().hWnd(), 50, rowY(6));
  EXPECT_NE(form().log.find(u'd'), std::u16string::npos);
}

TEST_F(ListBoxTest, OneWheelNotchScrollsOneRow) {
  fill(40);
  list().ListIndex(2);
  form().log.clear();
  const struct {
    int delta;
    Qt::KeyboardModifiers mods;
    int top;
  } cases[] = {{-120, Qt::NoModifier, 1}, {-120, Qt::NoModifier, 2},      {120, Qt::NoModifier, 1},
               {-240, Qt::NoModifier, 1}, {-120, Qt::ControlModifier, 1}, {120, Qt::NoModifier, 0},
               {120, Qt::NoModifier, 0}};
  for (const auto& c : cases) {
    wheel(list().hWnd(), c.delta, c.mods);
    EXPECT_EQ(list().TopIndex(), c.top) << c.delta;
  }
  EXPECT_EQ(list().ListIndex(), 2);
  EXPECT_EQ(form().log, u"stststst");
}

TEST_F(ListBoxTest, TheBarScrollsTheList) {
  fill(40);
  list().Bar.useTimers(&timers);
  const win::HWND bar = list().Bar.hWnd();
  win::input::click(bar, 8, 205); // the down arrow
  EXPECT_EQ(list().TopIndex(), 1);
  EXPECT_EQ(form().log, u"st");
  form().log.clear();
  press(bar, 8, 28); // the thumb, 25..33 for the top row 1
  drag(bar, 8, 120);
  EXPECT_GT(list().TopIndex(), 5);
  EXPECT_EQ(form().log.substr(0, 3), u"sts"); // the drag step: the change, then Scroll again
  release(bar, 8, 120);
  EXPECT_EQ(list().TopIndex(), 14);
  EXPECT_EQ(list().ListIndex(), -1); // scrolling does not move the current item
  list().Bar.useTimers(nullptr);
}

TEST_F(ListBoxTest, HoldingTheButtonAboveTheListStepsOnTimerTicks) {
  fill(40);
  list().TopIndex(10);
  std::uint32_t now = 5000;
  list().useClock([&now] { return now; });
  const win::HWND h = list().hWnd();
  press(h, 50, rowY(2));
  EXPECT_EQ(list().ListIndex(), 12);
  drag(h, 50, -30);
  EXPECT_EQ(list().ListIndex(), 11); // the first step comes at once
  pump(60);
  EXPECT_EQ(list().ListIndex(), 11);
  now += 41;
  pump(0, [] { return list().ListIndex() != 11; }); // the event loop runs while the button is held
  EXPECT_EQ(list().ListIndex(), 10);
  now += 41;
  pump(0, [] { return list().ListIndex() != 10; });
  EXPECT_EQ(list().ListIndex(), 9);
  EXPECT_EQ(list().TopIndex(), 9);
  drag(h, 50, rowY(4)); // back inside: selects there and the scroll ends
  EXPECT_EQ(list().ListIndex(), 13);
  now += 1000;
  pump(40);
  EXPECT_EQ(list().ListIndex(), 13);
  drag(h, 50, 240); // below: steps down
  EXPECT_EQ(list().ListIndex(), 14);
  release(h, 50, 240);
  now += 1000;
  pump(40);
  EXPECT_EQ(list().ListIndex(), 14);
  list().useClock(nullptr);
}

// The times of `count` calls of the hook `arm` installs, with the event loop waiting for the
// window timers in between (no polling, which would delay them), or until 5 s have passed.
std::vector<double> timesOf(int count, const std::function<void(std::function<void()>)>& arm) {
  std::vector<double> times;
  QEventLoop loop;
  const auto start = std::chrono::steady_clock::now();
  arm([&] {
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    if (int(times.size()) == count)
      loop.quit();
  });
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  loop.exec();
  arm(nullptr);
  return times;
}

double medianInterval(const std::vector<double>& times) {
  std::vector<double> gaps;
  for (std::size_t i = 1; i < times.size(); ++i)
    gaps.push_back(times[i] - times[i - 1]);
  if (gaps.empty())
    return 0;
  std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
  return gaps[gaps.size() / 2];
}

// Held 30 pixels above the list, the list steps each time its 40 ms delay has passed (41 ms on
// the millisecond count), measured against the bar's 50 ms repeat on the same window timers in
// the same run: a step waits for its delay only, not for a polling tick after it. Medians, as
// the machine may hold a timer up now and then.
TEST_F(ListBoxTest, HeldButtonStepsAtItsDelayAgainstTheBarsRepeat) {
  constexpr int kSteps = 21;
  auto& bar = form().vsb;
  bar.useTimers(nullptr); // the window's own timers
  bar.Max(1000);
  bar.ChangeDelay(0);
  press(bar.hWnd(), 8, 90); // the lower arrow
  const std::vector<double> barTimes = timesOf(
      kSteps, [&](std::function<void()> f) { bar.Change = f ? f : std::function<void()>([] {}); });
  release(bar.hWnd(), 8, 90);
  ASSERT_EQ(int(barTimes.size()), kSteps);

  fill(100);
  list().TopIndex(60);
  const win::HWND h = list().hWnd();
  press(h, 50, rowY(2));
  ASSERT_EQ(list().ListIndex(), 62);
  std::vector<double> listTimes;
  listTimes = timesOf(kSteps, [&](std::function<void()> f) {
    list().ListIndexChange = f ? f : std::function<void()>([] {});
    if (f)
      drag(h, 50, -30); // the first step comes at once
  });
  release(h, 50, -30);
  ASSERT_EQ(int(listTimes.size()), kSteps);

  const double barPeriod = medianInterval(barTimes), listPeriod = medianInterval(listTimes);
  ASSERT_GT(barPeriod, 0);
  const double ratio = listPeriod / barPeriod;
  RecordProperty("bar_ms", std::to_string(barPeriod));
  RecordProperty("list_ms", std::to_string(listPeriod));
  EXPECT_GT(ratio, 0.76) << listPeriod << " ms against " << barPeriod << " ms";
  EXPECT_LT(ratio, 0.9) << listPeriod << " ms against " << barPeriod << " ms";
}

TEST_F(ListBoxTest, HoverSelectionFollowsThePointer) {
  fill(10);
  list().HoverSelection(true);
  hoverAt(list().hWnd(), 50, rowY(2));
  EXPECT_EQ(list().ListIndex(), 2);
  hoverAt(list().hWnd(), 50, rowY(4));
  EXPECT_EQ(list().ListIndex(), 4);
}

} // namespace
} // namespace scrolltest
