// Filling the lists: the history window (the skinned list) and the waiting-messages window (the
// standard list with an item value per line) from a list answer that has arrived, until the
// window has painted, against a plain QListWidget of the same size filled with the same lines
// and painted. Run under Xvfb or with QT_QPA_PLATFORM=offscreen; the argument is the number of
// records (three lines each) or, for the bare lists, of lines.
#include "app/frm_history.h"
#include "app/frm_send_later.h"
#include "app/list_answer.h"
#include "controls/controls.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/app.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/window/application.h"
#include "platform/window/window.h"

#include <QApplication>
#include <QListWidget>
#include <benchmark/benchmark.h>

#include <string>

namespace {

// A list answer of `records` records, as the service writes it.
std::u16string listAnswer(int records, bool withState) {
  std::u16string out =
      u"<code>1</code><col>" + win::fromUtf8(std::to_string(records - 1)) + u"</col>";
  for (int i = 0; i < records; ++i) {
    const std::u16string n = win::fromUtf8(std::to_string(i));
    out += u"<item=" + n + u"><sender>Zemtra</sender><receiver>7900111" + n +
           u"</receiver><date>01.01.2027 12:00</date><message>Сообщение номер " + n +
           u", доставлено вовремя</message>";
    if (withState)
      out += u"<state>0</state><id>" + n + u"</id>";
    out += u"</item>";
  }
  return out;
}

std::vector<std::u16string> historyLines(int lines) {
  std::vector<std::u16string> out;
  for (int i = 0; out.size() < std::size_t(lines); ++i)
    for (auto& line : app::HistoryLines({u"Zemtra",
                                         u"7900111" + win::fromUtf8(std::to_string(i)),
                                         u"01.01.2027 12:00",
                                         u"Сообщение",
                                         {},
                                         {}}))
      if (out.size() < std::size_t(lines))
        out.push_back(std::move(line));
  return out;
}

void setUp() {
  static bool done = false;
  if (done)
    return;
  done = true;
  win::useQt();
  forms::msgbox_seam::startRecording();
}

// Lets the window system lay out and paint what the fill asked for.
void settle() {
  for (int i = 0; i < 3; ++i)
    win::processEvents();
}

template <class Window> Window& shown() {
  setUp();
  Window& w = forms::instance<Window>();
  w.Show();
  settle();
  return w;
}

void BM_HistoryWindow(benchmark::State& state) {
  auto& w = shown<app::frmhistory>();
  const std::u16string answer = listAnswer(int(state.range(0)), false);
  for (auto _ : state) {
    w.list1.Clear();
    w.showHistoryAnswer(answer);
    settle();
  }
  state.counters["lines"] = w.list1.ListCount();
}

void BM_WaitingWindow(benchmark::State& state) {
  auto& w = shown<app::frmsend_later>();
  const std::u16string answer = listAnswer(int(state.range(0)), true);
  for (auto _ : state) {
    w.List1.Clear();
    w.showWaitingAnswer(answer);
    settle();
  }
  state.counters["lines"] = w.List1.ListCount();
}

// The reference: a shown QListWidget the size of the waiting-messages list, cleared and filled
// with the same lines, then painted.
void BM_QListWidget(benchmark::State& state) {
  setUp();
  const std::vector<std::u16string> lines = historyLines(int(state.range(0)));
  QListWidget list;
  list.resize(553, 173);
  list.show();
  qApp->processEvents();
  for (auto _ : state) {
    list.clear();
    for (const auto& line : lines)
      list.addItem(QString::fromStdU16String(line));
    for (int i = 0; i < 3; ++i)
      qApp->processEvents();
  }
}

void BM_SkinnedListAddItem(benchmark::State& state) {
  auto& w = shown<app::frmhistory>();
  const std::vector<std::u16string> lines = historyLines(int(state.range(0)));
  for (auto _ : state) {
    w.list1.Clear();
    for (const auto& line : lines)
      w.list1.AddItem(line);
    settle();
  }
}

void BM_StandardListAddItem(benchmark::State& state) {
  auto& w = shown<app::frmsend_later>();
  const std::vector<std::u16string> lines = historyLines(int(state.range(0)));
  for (auto _ : state) {
    w.List1.Clear();
    for (const auto& line : lines)
      w.List1.AddItem(line);
    settle();
  }
}

} // namespace

BENCHMARK(BM_HistoryWindow)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaitingWindow)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinnedListAddItem)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandardListAddItem)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QListWidget)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
