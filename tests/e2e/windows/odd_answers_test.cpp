// List answers the simulator never gives: a "<col>" that is missing, negative or far too large,
// and a message number outside 32 bits. The lists stay within what they can hold.
#include "app/list_answer.h"
#include "fixed_answer_server.h"
#include "windows_fixture.h"

namespace {

class OddAnswersTest : public WindowsTest {
protected:
  // The main window logged in against the simulator, then every request goes to `body`.
  void answerWith(const std::string& body) {
    startLoggedIn();
    server_ = std::make_unique<FixedAnswerServer>(body);
    ASSERT_TRUE(server_->ok());
    forms::instance<app::FrmMain2>().txtServer.Text(server_->baseUrl());
  }
  // As answerWith, the body labelled with this Content-Type.
  void answerLabelled(const std::string& body, const std::string& contentType) {
    startLoggedIn();
    labelled_ = std::make_unique<ScriptedServer>(
        [reply =
             ScriptedServer::httpAnswer(body, "200 OK", "Content-Type: " + contentType + "\r\n")](
            ScriptedServer::Connection& c) { c.send(reply); });
    ASSERT_TRUE(labelled_->ok());
    forms::instance<app::FrmMain2>().txtServer.Text(labelled_->baseUrl());
  }
  std::unique_ptr<FixedAnswerServer> server_;
  std::unique_ptr<ScriptedServer> labelled_;
};

const std::string kRecord = "<sender>S</sender><receiver>R</receiver><date>D</date>"
                            "<message>M</message><state>1</state><id>12345678901234567890</id>";

const std::string kTooLargeCount =
    "<code>1</code><col>99999999999</col><item=0>" + kRecord + "</item>";
const char kCutShortBox[] =
    "Внимание|48|Список слишком длинный: показаны только первые 10922 записей.";

TEST_F(OddAnswersTest, ATooLargeCountIsCutToWhatTheListHoldsAndSaidSo) {
  answerWith(kTooLargeCount);
  auto& w = open<app::frmhistory>();
  click(w.cmdReloadHistory);
  EXPECT_EQ(w.list1.ListCount(), app::kMaxListRecords * 3);
  EXPECT_EQ(w.list1.List(0), u"Отправитель:S Получатель:R");
  EXPECT_EQ(w.list1.List(3), u"Отправитель: Получатель:");
  EXPECT_EQ(boxes(), std::vector<std::string>{kCutShortBox});
  EXPECT_TRUE(w.cmdClearHistory.Enabled());
}

TEST_F(OddAnswersTest, TheWaitingListIsCutAndSaidSoAsTheHistoryIs) {
  answerWith(kTooLargeCount);
  auto& w = open<app::frmsend_later>();
  click(w.cmdReload);
  ASSERT_EQ(w.List1.ListCount(), app::kMaxListRecords * 3);
  EXPECT_EQ(w.List1.List(0), u"Отправитель:S Получатель:R Статус:Отправленно.");
  EXPECT_EQ(w.List1.ItemData(1), 2147483647);
  EXPECT_EQ(w.List1.ItemData(2), 0);
  EXPECT_EQ(boxes(), std::vector<std::string>{kCutShortBox});
  EXPECT_TRUE(w.cmdReload.Enabled());
}

TEST_F(OddAnswersTest, ANegativeCountGivesNoLines) {
  answerWith("<code>1</code><col>-7</col><item=0>" + kRecord + "</item>");
  auto& w = open<app::frmhistory>();
  click(w.cmdReloadHistory);
  EXPECT_EQ(w.list1.ListCount(), 0);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(OddAnswersTest, AMissingCountReadsRecordZeroAndAHugeIdStaysInRange) {
  answerWith("<code>1</code><item=0>" + kRecord + "</item><item=1>" + kRecord + "</item>");
  auto& w = open<app::frmsend_later>();
  click(w.cmdReload);
  ASSERT_EQ(w.List1.ListCount(), 3);
  EXPECT_EQ(w.List1.List(0), u"Отправитель:S Получатель:R Статус:Отправленно.");
  EXPECT_EQ(w.List1.ItemData(0), 2147483647);
  EXPECT_TRUE(boxes().empty());
}

// A message number that no 32-bit item value holds would be cancelled as another message (the
// value is limited to the range): the cancel is refused with a box and nothing is sent.
TEST_F(OddAnswersTest, ACancelOfAMessageWhoseNumberDoesNotFitIsRefusedAndNotSent) {
  const std::string record = "<sender>S</sender><receiver>R</receiver><date>D</date>"
                             "<message>M</message><state>0</state>";
  answerWith("<code>1</code><col>2</col><item=0>" + record + "<id>99999999999</id></item>" +
             "<item=1>" + record + "<id>-2147483649</id></item><item=2>" + record +
             "<id>2147483647</id></item>");
  auto& w = open<app::frmsend_later>();
  click(w.cmdReload);
  ASSERT_EQ(w.List1.ListCount(), 9);
  const struct {
    int line;
    const char* id;
  } refused[] = {{0, "99999999999"}, {1, "99999999999"}, {3, "-2147483649"}, {4, "-2147483649"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.line);
    clearBoxes();
    const int before = server_->connections();
    w.List1.ListIndex(c.line);
    click(w.cmdUndoSMS);
    EXPECT_EQ(boxes(), std::vector<std::string>{
                           std::string("Ошибка|16|Номер сообщения «") + c.id +
                           "» вне допустимого диапазона (от -2147483648 до 2147483647): отменить "
                           "эту отправку нельзя. Запрос не отправлен."});
    EXPECT_EQ(server_->connections(), before);
    EXPECT_TRUE(w.cmdUndoSMS.Enabled());
    EXPECT_EQ(w.List1.ListCount(), 9);
  }
  // The largest number that fits is cancelled as it stands.
  clearBoxes();
  const int before = server_->connections();
  w.List1.ListIndex(6);
  click(w.cmdUndoSMS);
  EXPECT_EQ(server_->connections(), before + 2); // the cancel, then the reload
  const auto shown = boxes();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Информация|64|Сообщение #2147483647 удалено."),
            shown.end());
}

// Texts of megabytes from the service: a box and a list line show what a person reads, cut with
// a mark, so neither measures the whole text.
TEST_F(OddAnswersTest, AMegabyteCodeShowsACutBox) {
  answerWith("<code>" + std::string(1 << 20, '9') + "</code>");
  auto& w = open<app::frmhistory>();
  click(w.cmdReloadHistory);
  const auto& shown = forms::msgbox_seam::records();
  ASSERT_EQ(shown.size(), 1u);
  // The box wraps only at blanks: the code's run is cut where it would leave the screen.
  EXPECT_EQ(shown[0].prompt,
            u"Неожиданная ошибка #" + std::u16string(win::kShownTextMaxRun - 1, u'9') + u"\u2026");
  EXPECT_EQ(w.list1.ListCount(), 0);
}

TEST_F(OddAnswersTest, ACodeOfManyLinesShowsTheFirstLinesOfABox) {
  std::string code;
  for (int i = 0; i < 100000; ++i)
    code += "line\r\n";
  answerWith("<code>" + code + "</code>");
  auto& w = open<app::frmhistory>();
  click(w.cmdReloadHistory);
  const auto& shown = forms::msgbox_seam::records();
  ASSERT_EQ(shown.size(), 1u);
  std::u16string expected = u"Неожиданная ошибка #";
  for (std::size_t i = 0; i < win::kShownTextMaxLines; ++i)
    expected += i == 0 ? u"line" : u"\r\nline";
  EXPECT_EQ(shown[0].prompt, expected + u"\u2026");
}

TEST_F(OddAnswersTest, ASixtyMegabyteMessageShowsACutHistoryLine) {
  const std::string message(60'000'000, 'M');
  answerWith("<code>1</code><col>0</col><item=0><sender>S</sender><receiver>R</receiver>"
             "<date>D</date><message>" +
             message + "</message></item>");
  auto& w = open<app::frmhistory>();
  click(w.cmdReloadHistory);
  EXPECT_TRUE(boxes().empty());
  ASSERT_EQ(w.list1.ListCount(), 3);
  EXPECT_EQ(w.list1.List(0), u"Отправитель:S Получатель:R");
  const std::u16string line = w.list1.List(1);
  EXPECT_EQ(line.size(), win::kShownTextMaxLength + 1);
  EXPECT_EQ(line.rfind(u"Дата:D Сообщение:MMMM", 0), 0u);
  EXPECT_EQ(line.back(), u'\u2026');
}

TEST_F(OddAnswersTest, AMegabyteStatusShowsACutWaitingLine) {
  answerWith("<code>1</code><col>0</col><item=0><sender>S</sender><state>" +
             std::string(1 << 20, '7') + "</state><id>5</id></item>");
  auto& w = open<app::frmsend_later>();
  click(w.cmdReload);
  ASSERT_EQ(w.List1.ListCount(), 3);
  const std::u16string line = w.List1.List(0);
  EXPECT_EQ(line.size(), win::kShownTextMaxLength + 1);
  EXPECT_EQ(line.rfind(u"Отправитель:S Получатель: Статус:Неожиданная ошибка #777", 0), 0u);
  EXPECT_EQ(w.List1.ItemData(0), 5);
}

// The balance answer in the charsets a service may label it with: the text is what it says.
TEST_F(OddAnswersTest, AnswersInKoi8rIbm866AndUtf16ReadAsTheirLabelsSay) {
  const std::string head = "<code>1</code><resultstring>";
  const std::string tail = ": 5</resultstring>";
  std::string utf16 = "\xFF\xFE";
  for (char16_t u : std::u16string(u"<code>1</code><resultstring>Баланс: 5</resultstring>"))
    utf16 += {char(u & 0xFF), char(u >> 8)};
  const struct {
    std::string body, contentType;
  } cases[] = {
      {head + "\xE2\xC1\xCC\xC1\xCE\xD3" + tail, "text/html; charset=koi8-r"},
      {head + "\x81\xA0\xAB\xA0\xAD\xE1" + tail, "text/html; charset=ibm866"},
      {utf16, "text/html; charset=utf-16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contentType);
    answerLabelled(c.body, c.contentType);
    auto& f = forms::instance<app::FrmMain2>();
    click(f.cmdBalance);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Информация|64|Баланс: 5"});
    labelled_.reset();
    forms::resetForTests();
    clearBoxes();
  }
}

} // namespace
