// Every control of every window design lies in the container that the window's table of
// controls gives: a control nested one level too deep keeps its place numbers but moves by its
// container's offset and is cut by the container's edge.
#include "platform/codepage/codepage.h"
#include "platform/forms/design.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace forms;

// Control -> its container; "" is the window itself.
using Containers = std::map<std::u16string, std::u16string>;

// Maps stem plus number to the same container for each number given, so "Image" with {1, 2} gives
// Image1 and Image2.
Containers numbered(const std::u16string& stem, std::initializer_list<int> numbers,
                    const std::u16string& container) {
  Containers out;
  for (int n : numbers)
    out[stem + win::fromUtf8(std::to_string(n))] = container;
  return out;
}

// std::map::insert keeps the first entry for a key, so a later part cannot change a container set
// by an earlier part.
Containers join(std::initializer_list<Containers> parts) {
  Containers out;
  for (const Containers& p : parts)
    out.insert(p.begin(), p.end());
  return out;
}

// The function-local static builds the tables once, on the first call. Each table is keyed by the
// name passed to loadDesign and must list every control of its design, because the test fails on
// extra controls as well as on missing ones.
const std::map<std::u16string, Containers>& expectedContainers() {
  // An empty container means the control sits directly on the window. Nesting is recorded by name,
  // as with AeroGroupBox6 inside AeroGroupBox2.
  static const std::map<std::u16string, Containers> tables = {
      {u"FrmMain2", join({{{u"Frame1", u""},
                           {u"Label8", u"Frame1"},
                           {u"txtServer", u"Frame1"},
                           {u"Frame2", u"Frame1"},
                           {u"cmdBuy", u"Frame2"},
                           {u"cmdTestSMS", u"Frame2"},
                           {u"cmdSMSTexts", u"Frame2"},
                           {u"cmdExit", u"Frame2"},
                           {u"AeroGroupBox1", u""},
                           {u"Label1", u"AeroGroupBox1"},
                           {u"txtLogin", u"AeroGroupBox1"},
                           {u"Label2", u"AeroGroupBox1"},
                           {u"txtPassword", u"AeroGroupBox1"},
                           {u"cmdLogin", u"AeroGroupBox1"},
                           {u"cmdRegister", u"AeroGroupBox1"},
                           {u"AeroGroupBox2", u""},
                           {u"Label3", u"AeroGroupBox2"},
                           {u"txtSender", u"AeroGroupBox2"},
                           {u"Label4", u"AeroGroupBox2"},
                           {u"txtRecipient", u"AeroGroupBox2"},
                           {u"Label5", u"AeroGroupBox2"},
                           {u"Label6", u"AeroGroupBox2"},
                           {u"txtMessage", u"AeroGroupBox2"},
                           {u"AeroGroupBox6", u"AeroGroupBox2"},
                           {u"cmdContacts", u"AeroGroupBox2"},
                           {u"AeroGroupBox7", u"AeroGroupBox2"},
                           {u"optLangLat", u"AeroGroupBox2"},
                           {u"optLangCyr", u"AeroGroupBox2"},
                           {u"cmdSave", u"AeroGroupBox2"},
                           {u"cmdClear", u"AeroGroupBox2"},
                           {u"chkSendLater", u"AeroGroupBox2"},
                           {u"txtDay", u"AeroGroupBox2"},
                           {u"txtMonth", u"AeroGroupBox2"},
                           {u"txtYear", u"AeroGroupBox2"},
                           {u"cmdSend", u"AeroGroupBox2"},
                           {u"AeroGroupBox4", u""},
                           {u"cmdBalance", u"AeroGroupBox4"},
                           {u"AeroButton6", u"AeroGroupBox4"},
                           {u"AeroGroupBox5", u""},
                           {u"Label7", u"AeroGroupBox5"},
                           {u"AeroGroupBox3", u""},
                           {u"cmdTransfer", u"AeroGroupBox3"},
                           {u"cmdHistory", u"AeroGroupBox3"},
                           {u"cmdSendLater", u"AeroGroupBox3"},
                           {u"cmdToTray", u"AeroGroupBox3"},
                           {u"Picture1", u""}},
                          numbered(u"Image", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, u"AeroGroupBox5")})},
      {u"FrmSize", join({{{u"PicBox", u""},
                          {u"LblMin", u"PicBox"},
                          {u"LblSize", u"PicBox"},
                          {u"LblClose", u"PicBox"},
                          {u"FSize", u""},
                          {u"tMove", u""},
                          {u"Command1", u""}}})},
      {u"frmAbout",
       {{u"Label3", u""},
        {u"Line1", u""},
        {u"AeroGroupBox1", u""},
        {u"Label4", u"AeroGroupBox1"},
        {u"Label5", u"AeroGroupBox1"},
        {u"Label1", u"AeroGroupBox1"},
        {u"cmdBuySMS", u""},
        {u"cmdTestSMS", u""},
        {u"AeroGroupBox2", u""},
        {u"cmdUnload", u""},
        {u"Label2", u""}}},
      {u"frmTransfer",
       {{u"AeroGroupBox1", u""},
        {u"AeroGroupBox3", u"AeroGroupBox1"},
        {u"AeroGroupBox4", u"AeroGroupBox1"},
        {u"AeroGroupBox2", u""},
        {u"Label1", u"AeroGroupBox3"},
        {u"Label2", u"AeroGroupBox3"},
        {u"Label3", u"AeroGroupBox3"},
        {u"Label4", u"AeroGroupBox3"},
        {u"txtLogin", u"AeroGroupBox1"},
        {u"txtPassword", u"AeroGroupBox1"},
        {u"txtReceiver", u"AeroGroupBox1"},
        {u"txtCount", u"AeroGroupBox1"},
        {u"cmdBalance", u"AeroGroupBox4"},
        {u"cmdTransfer", u"AeroGroupBox4"},
        {u"cmdUnload", u"AeroGroupBox2"}}},
      {u"frmTestSMS",
       {{u"AeroGroupBox1", u""},
        {u"Label1", u"AeroGroupBox1"},
        {u"Text4", u""},
        {u"Text3", u""},
        {u"AeroGroupBox2", u""},
        {u"cmdSend", u"AeroGroupBox2"},
        {u"AeroGroupBox3", u""},
        {u"cmdBuy", u"AeroGroupBox3"},
        {u"cmdUnload", u"AeroGroupBox3"}}},
      {u"frmregister",
       {{u"AeroGroupBox1", u""},
        {u"Label5", u"AeroGroupBox1"},
        {u"Label1", u"AeroGroupBox1"},
        {u"Text1", u"AeroGroupBox1"},
        {u"Label3", u"AeroGroupBox1"},
        {u"Text2", u"AeroGroupBox1"},
        {u"Label4", u"AeroGroupBox1"},
        {u"Text3", u"AeroGroupBox1"},
        {u"Label2", u"AeroGroupBox1"},
        {u"Text4", u"AeroGroupBox1"},
        {u"cmdRegister", u""},
        {u"Frame1", u""},
        {u"cmdTestSMS", u"Frame1"},
        {u"cmdUnLoad", u"Frame1"}}},
      {u"frmhistory", {{u"list1", u""}, {u"cmdReloadHistory", u""}, {u"cmdClearHistory", u""}}},
      {u"frmsend_later",
       {{u"List1", u""}, {u"Frame1", u""}, {u"cmdReload", u""}, {u"cmdUndoSMS", u""}}},
      {u"frmContacts",
       {{u"AeroGroupBox1", u""},
        {u"AeroGroupBox7", u"AeroGroupBox1"},
        {u"Label3", u"AeroGroupBox7"},
        {u"AeroGroupBox6", u"AeroGroupBox1"},
        {u"Label2", u"AeroGroupBox6"},
        {u"List1", u""},
        {u"cmdSelect", u""},
        {u"AeroGroupBox2", u""},
        {u"Label1", u"AeroGroupBox2"},
        {u"AeroTextBox1", u""},
        {u"AeroGroupBox5", u""},
        {u"cmdAddContact", u""},
        {u"AeroGroupBox4", u""},
        {u"cmdExport", u""},
        {u"cmdClearContacts", u"AeroGroupBox4"},
        {u"cmdDeleteContact", u""},
        {u"AeroGroupBox3", u""},
        {u"cmdUnload", u"AeroGroupBox3"},
        {u"Timer1", u""}}},
      {u"frmContactAdd",
       {{u"AeroGroupBox1", u""},
        {u"Label1", u"AeroGroupBox1"},
        {u"AeroTextBox1", u""},
        {u"Label2", u"AeroGroupBox1"},
        {u"AeroTextBox2", u""},
        {u"AeroGroupBox2", u""},
        {u"cmdContactAdd", u"AeroGroupBox2"},
        {u"cmdUnload", u"AeroGroupBox2"}}},
      {u"Form1",
       join({{{u"AeroGroupBox1", u""},
              {u"AeroTextBox1", u"AeroGroupBox1"},
              {u"AeroButton13", u"AeroGroupBox1"},
              {u"AeroButton16", u"AeroGroupBox1"},
              {u"AeroGroupBox2", u""},
              {u"AeroGroupBox3", u""},
              {u"AeroButton15", u"AeroGroupBox3"},
              {u"AeroButton14", u"AeroGroupBox3"}},
             numbered(u"AeroButton", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, u"AeroGroupBox2"),
             numbered(u"AeroButton",
                      {17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34},
                      u"AeroGroupBox2")})},
  };
  return tables;
}

// Every control of a design with its container's name ("" for the window).
void collect(const DesignBlock& block, const std::u16string& container, Containers& out,
             std::vector<std::u16string>& twice) {
  // The walk is depth first. Each child is recorded under the name of the block it sits in, and
  // its own children are then recorded under the child's name.
  for (const DesignBlock& child : block.children) {
    // emplace never overwrites an entry. A name seen again with the same container, as in a
    // control array, is accepted, while a different container adds the name to twice.
    const auto [at, added] = out.emplace(child.name, container);
    if (!added && at->second != container) // control arrays share one container
      twice.push_back(child.name);
    collect(child, child.name, out, twice);
  }
}

TEST(DesignContainers, EveryControlLiesInTheContainerOfItsWindowsTable) {
  for (const auto& [form, expected] : expectedContainers()) {
    SCOPED_TRACE(win::toUtf8(form));
    Containers found;
    std::vector<std::u16string> split;
    // loadDesign returns the window's root block, so the root's direct children get "" as their
    // container.
    collect(loadDesign(form), u"", found, split);
    // The streamed message, and with it split.front(), is evaluated only when the expectation
    // fails, which happens only when split is not empty.
    EXPECT_TRUE(split.empty()) << "an array in two containers: " << win::toUtf8(split.front());
    for (const auto& [control, container] : expected) {
      const auto it = found.find(control);
      // A missing control is reported and skipped, so find's end iterator is never dereferenced.
      if (it == found.end()) {
        ADD_FAILURE() << win::toUtf8(control) << " is missing from the design";
        continue;
      }
      EXPECT_EQ(win::toUtf8(it->second), win::toUtf8(container))
          << win::toUtf8(control) << " lies in the wrong container";
    }
    // The reverse pass fails for any found control that the table lacks, so the table has to be
    // complete.
    for (const auto& [control, container] : found)
      EXPECT_TRUE(expected.count(control)) << win::toUtf8(control) << " is not in the table";
  }
}

} // namespace
