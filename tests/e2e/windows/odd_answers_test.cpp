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
  std::unique_ptr<FixedAnswerServer> server_;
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

} // namespace
