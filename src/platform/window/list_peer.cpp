// The "LISTBOX" class over QListWidget: single selection, the platform's item messages.
#include "platform/qt/qt_peer.h"

#include <QListWidget>

#include <cstdint>
#include <string>

namespace win::detail {
namespace {

class ListPeer final : public QtPeer {
public:
  ListPeer(HWND hwnd, const CreateParams& p, QWidget* parent)
      : QtPeer(bridged(new ScrollBridge<QListWidget>(hwnd, parent))),
        list_(qobject_cast<QListWidget*>(widget_.data())) {
    list_->setSortingEnabled(p.style & LBS_SORT);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The platform's list box scrolls sideways only when made with a horizontal scroll bar;
    // otherwise a long line is cut at the right edge.
    list_->setHorizontalScrollBarPolicy((p.style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                               : Qt::ScrollBarAlwaysOff);
    QObject::connect(list_, &QListWidget::currentRowChanged, list_,
                     [hwnd](int) { notifyParent(hwnd, LBN_SELCHANGE); });
    QObject::connect(list_, &QListWidget::itemDoubleClicked, list_,
                     [hwnd](QListWidgetItem*) { notifyParent(hwnd, LBN_DBLCLK); });
  }
  LRESULT classDefault(UINT msg, WPARAM wParam, LPARAM lParam) override {
    const int count = list_->count();
    const int index = int(std::intptr_t(wParam));
    switch (msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      const auto* text = reinterpret_cast<const std::u16string*>(lParam);
      auto* item = new QListWidgetItem(text ? QString::fromStdU16String(*text) : QString());
      QSignalBlocker block(list_);
      if (msg == LB_INSERTSTRING && index >= 0 && index <= count && !list_->isSortingEnabled())
        list_->insertItem(index, item);
      else
        list_->addItem(item);
      return list_->row(item);
    }
    case LB_DELETESTRING:
      if (index < 0 || index >= count)
        return LB_ERR;
      {
        // As on the platform: removing the selected item leaves none selected (Qt would select
        // the next one, and a second "delete" would take an item nobody chose); removing one
        // above it keeps the same item selected.
        const int selected = int(classDefault(LB_GETCURSEL, 0, 0));
        QSignalBlocker block(list_);
        delete list_->takeItem(index);
        if (selected == index || selected < 0) {
          list_->setCurrentRow(-1);
          list_->clearSelection();
        } else {
          list_->setCurrentRow(selected > index ? selected - 1 : selected);
        }
      }
      return list_->count();
    case LB_RESETCONTENT: {
      QSignalBlocker block(list_);
      list_->clear();
      return 0;
    }
    case LB_SETCURSEL: {
      QSignalBlocker block(list_);
      if (index < 0 || index >= count) {
        list_->setCurrentRow(-1);
        list_->clearSelection();
        return index == -1 ? 0 : LB_ERR;
      }
      list_->setCurrentRow(index);
      return index;
    }
    case LB_GETCURSEL:
      return list_->currentRow() >= 0 && list_->currentItem() && list_->currentItem()->isSelected()
                 ? list_->currentRow()
                 : LB_ERR;
    case LB_GETCOUNT:
      return count;
    case LB_GETTEXT:
      if (index < 0 || index >= count)
        return LB_ERR;
      if (auto* out = reinterpret_cast<std::u16string*>(lParam))
        *out = list_->item(index)->text().toStdU16String();
      return 0;
    case LB_GETITEMDATA:
      if (index < 0 || index >= count)
        return LB_ERR;
      return LRESULT(list_->item(index)->data(Qt::UserRole).toLongLong());
    case LB_SETITEMDATA:
      if (index < 0 || index >= count)
        return LB_ERR;
      list_->item(index)->setData(Qt::UserRole, qlonglong(lParam));
      return 0;
    default:
      return 0;
    }
  }

private:
  QPointer<QListWidget> list_;
};

} // namespace

std::unique_ptr<QtPeer> makeListPeer(HWND hwnd, const CreateParams& p, QWidget* parent) {
  return std::make_unique<ListPeer>(hwnd, p, parent);
}

} // namespace win::detail
