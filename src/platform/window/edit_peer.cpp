// The "EDIT" class: a single-line field (QLineEdit) or, with ES_MULTILINE, a multi-line one
// (QPlainTextEdit). Text and positions cross in the platform's form, line breaks as CR LF.
#include "platform/gdi/gdi.h"
#include "platform/qt/qt_font.h"
#include "platform/qt/qt_peer.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace win::detail {
namespace {

// Positions of a multi-line field count a line break as CR LF.
int toCrLf(const QString& plain, int pos) {
  int extra = 0;
  for (int i = 0; i < pos && i < plain.size(); ++i)
    if (plain[i] == '\n')
      ++extra;
  return pos + extra;
}

int fromCrLf(const QString& plain, int pos) {
  int units = 0;
  int i = 0;
  for (; i < plain.size() && units < pos; ++i)
    units += plain[i] == '\n' ? 2 : 1;
  return i;
}

// On the platform an edit field inside a disabled window keeps its own look (only its input
// stops); Qt would grey it with its parent. The field's colours while disabled through a parent
// are its active ones; disabled itself, it greys as usual.
class KeepLookWhenParentDisabled final : public QObject {
public:
  explicit KeepLookWhenParentDisabled(QWidget* field) : QObject(field), field_(field) {}

protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == field_ && e->type() == QEvent::EnabledChange && !applying_) {
      applying_ = true;
      const bool inherited = !field_->isEnabled() && !field_->testAttribute(Qt::WA_ForceDisabled);
      QPalette pal = field_->palette();
      if (inherited && !saved_) {
        saved_ = pal;
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
          const auto r = QPalette::ColorRole(role);
          pal.setColor(QPalette::Disabled, r, pal.color(QPalette::Active, r));
        }
        field_->setPalette(pal);
      } else if (!inherited && saved_) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
          const auto r = QPalette::ColorRole(role);
          pal.setColor(QPalette::Disabled, r, saved_->color(QPalette::Disabled, r));
        }
        saved_.reset();
        field_->setPalette(pal);
      }
      applying_ = false;
    }
    return false;
  }

private:
  QWidget* field_;
  std::optional<QPalette> saved_;
  bool applying_ = false;
};

// The border a field draws inside its own rectangle, as the platform draws a control's edge in
// its window: WS_EX_CLIENTEDGE the 2-pixel sunken edge, WS_BORDER a 1-pixel line. The text area
// is inset by its width, so the window keeps the size it was given.
struct FieldEdge {
  int width = 0;
  bool sunken = false;
};

FieldEdge edgeOf(const CreateParams& p) {
  if (p.exStyle & WS_EX_CLIENTEDGE)
    return {2, true};
  if (p.style & WS_BORDER)
    return {1, false};
  return {};
}

void paintEdge(QWidget* w, FieldEdge edge) {
  if (edge.width == 0)
    return;
  QPainter p(w);
  const auto color = [](int index) { return qtColor(GetSysColor(index)); };
  const QRect r = w->rect();
  if (!edge.sunken) {
    p.setPen(color(COLOR_WINDOWFRAME));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    return;
  }
  // Lit from the top left: the shadow runs along the top and left, the light along the bottom
  // and right, taking the two far corners.
  const auto ring = [&p](const QRect& band, const QColor& shadow, const QColor& light) {
    p.fillRect(QRect(band.left(), band.top(), band.width(), 1), shadow);
    p.fillRect(QRect(band.left(), band.top(), 1, band.height()), shadow);
    p.fillRect(QRect(band.left(), band.bottom(), band.width(), 1), light);
    p.fillRect(QRect(band.right(), band.top(), 1, band.height()), light);
  };
  ring(r, color(COLOR_BTNSHADOW), color(COLOR_BTNHIGHLIGHT));
  ring(r.adjusted(1, 1, -1, -1), color(COLOR_3DDKSHADOW), color(COLOR_3DLIGHT));
}

// A field that draws its edge over its own painting.
template <class Base> class EdgedField : public Base {
public:
  using Base::Base;
  FieldEdge edge;

  bool event(QEvent* e) override {
    const bool r = Base::event(e);
    if (e->type() == QEvent::Paint)
      paintEdge(this, edge);
    return r;
  }
};

QString plainFromCrLf(const std::u16string& t) {
  QString s = QString::fromStdU16String(t);
  s.replace("\r\n", "\n");
  s.replace('\r', '\n');
  return s;
}

std::u16string crLfFromPlain(QString s) {
  s.replace('\n', "\r\n");
  return s.toStdU16String();
}

// Length of a multi-line field's text as the platform counts it: a line break is CR LF.
int crLfLength(const QString& plain) {
  return int(plain.size() + plain.count('\n'));
}

// Whether a key press puts text in (a printable character or a line break) rather than moving,
// deleting or running a shortcut; what it puts in, in the platform's count.
int typedLength(const QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
    return 2;
  const QString t = e->text();
  if (t.isEmpty() || !t.at(0).isPrint() || (e->modifiers() & Qt::ControlModifier))
    return 0;
  return int(t.size());
}

// The multi-line field with the platform's length limit (EM_LIMITTEXT) on what is typed, pasted
// or dropped in: the rest is cut before it reaches the text, whose line layout would otherwise
// take minutes over a long unbroken run, and the parent hears EN_MAXTEXT when something was cut.
class LimitedPlainTextEdit : public EdgedField<QPlainTextEdit> {
public:
  using EdgedField::EdgedField;
  int maxLength = 0; // 0: no limit
  HWND notifyHwnd = 0;

  // Inserts at the selection what of `text` fits; false when some of it had to be cut.
  bool insertFitting(QString text) {
    bool whole = true;
    if (maxLength > 0) {
      int room = roomLeft();
      if (crLfLength(text) > room) {
        int n = 0;
        for (; n < text.size(); ++n) {
          room -= text[n] == '\n' ? 2 : 1;
          if (room < 0)
            break;
        }
        text.truncate(n);
        whole = false;
      }
    }
    textCursor().insertText(text);
    return whole;
  }

protected:
  void insertFromMimeData(const QMimeData* source) override {
    if (maxLength <= 0 || !source->hasText()) {
      EdgedField::insertFromMimeData(source);
      return;
    }
    QString text = source->text();
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    if (!insertFitting(text)) {
      ensureCursorVisible();
      notifyParent(notifyHwnd, EN_MAXTEXT);
    }
  }
  void keyPressEvent(QKeyEvent* e) override {
    const int typed = typedLength(e);
    if (maxLength > 0 && typed > 0 && !isReadOnly() && typed > roomLeft()) {
      e->accept();
      notifyParent(notifyHwnd, EN_MAXTEXT);
      return;
    }
    EdgedField::keyPressEvent(e);
  }

private:
  // What the limit leaves once the selection is replaced.
  int roomLeft() const {
    const int kept = crLfLength(toPlainText()) - crLfLength(textCursor().selectedText());
    return std::max(0, maxLength - kept);
  }
};

// The single-line field with the platform's length limit: what is typed, pasted, dropped in or
// put in place of the selection is cut at it, as Qt's maximum length cuts it. Text set by code
// is not, which Qt would cut too: while such text is longer than the limit, the maximum follows
// the text's length (the field does not grow) and comes back down as the text gets shorter.
// A paste or drop that was cut tells the parent with EN_MAXTEXT, as a refused character does.
class LimitedLineEdit : public EdgedField<QLineEdit> {
public:
  using EdgedField::EdgedField;
  static constexpr int kNoLimit = 32767;
  HWND notifyHwnd = 0;

  void setLimit(int limit) {
    limit_ = limit;
    fitMaximum();
  }
  void setTextUncut(const QString& t) {
    if (t.size() > maxLength())
      setMaxLength(int(t.size()));
    setText(t);
    fitMaximum();
  }
  // Inserts at the selection what of `t` fits; false when some of it had to be cut.
  bool insertFitting(const QString& t) {
    fitMaximum();
    const int kept = int(text().size() - selectedText().size());
    insert(t);
    return kept + t.size() <= maxLength();
  }

protected:
  bool event(QEvent* e) override {
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::MouseButtonRelease: // the middle button pastes the selection
    case QEvent::ContextMenu:
      fitMaximum();
      break;
    default:
      break;
    }
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste) &&
        !isReadOnly()) {
      pasteFitting();
      e->accept();
      return true;
    }
    const bool cut = insertWouldBeCut(e);
    const bool taken = EdgedField::event(e);
    if (cut)
      notifyParent(notifyHwnd, EN_MAXTEXT);
    return taken;
  }
  // The menu's paste goes the way the paste key goes.
  void contextMenuEvent(QContextMenuEvent* e) override {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString pasteKey =
        '\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* a : menu->actions())
      if (a->text().endsWith(pasteKey) &&
          QObject::disconnect(a, &QAction::triggered, this, &QLineEdit::paste))
        connect(a, &QAction::triggered, this, [this] { pasteFitting(); });
    menu->popup(e->globalPos());
  }

private:
  void pasteFitting() {
    const QString clip = QGuiApplication::clipboard()->text();
    if ((!clip.isEmpty() || hasSelectedText()) && !insertFitting(clip))
      notifyParent(notifyHwnd, EN_MAXTEXT);
  }
  // A paste by the middle button (at the click, the selection dropped) or a drop from elsewhere
  // whose text does not fit whole.
  bool insertWouldBeCut(QEvent* e) const {
    if (isReadOnly())
      return false;
    qsizetype inserted = 0;
    if (e->type() == QEvent::MouseButtonRelease) {
      const auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
          rect().contains(m->position().toPoint()))
        inserted = QGuiApplication::clipboard()->text(QClipboard::Selection).size();
    } else if (e->type() == QEvent::Drop) {
      const auto* d = static_cast<QDropEvent*>(e);
      if (d->source() != this && d->mimeData() && d->mimeData()->hasText())
        inserted = d->mimeData()->text().size();
    }
    return inserted > 0 && text().size() + inserted > maxLength();
  }
  // setMaxLength sets the text again, which drops the caret and the selection: both come back.
  void fitMaximum() {
    const int wanted = std::max(limit_, int(text().size()));
    if (maxLength() == wanted)
      return;
    const int cursor = cursorPosition();
    const int start = selectionStart();
    const int length = int(selectedText().size());
    setMaxLength(wanted);
    if (start < 0)
      setCursorPosition(cursor);
    else if (cursor == start)
      setSelection(start + length, -length);
    else
      setSelection(start, length);
  }

  int limit_ = kNoLimit;
};

BridgedWidget multiLineField(HWND hwnd, const CreateParams& p, QWidget* parent) {
  auto* e = new ScrollBridge<LimitedPlainTextEdit>(hwnd, parent);
  e->notifyHwnd = hwnd;
  e->setPlainText(plainFromCrLf(p.text));
  // The frame only keeps the edge's room, scroll bars included; the edge paints over it.
  e->edge = edgeOf(p);
  if (e->edge.width > 0) {
    e->setFrameStyle(QFrame::Panel | QFrame::Plain);
    e->setLineWidth(e->edge.width);
  } else {
    e->setFrameShape(QFrame::NoFrame);
  }
  // Lines wrap unless the field scrolls sideways.
  e->setLineWrapMode((p.style & WS_HSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  e->setVerticalScrollBarPolicy((p.style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                       : Qt::ScrollBarAsNeeded);
  e->setHorizontalScrollBarPolicy((p.style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn
                                                         : Qt::ScrollBarAlwaysOff);
  e->setTabChangesFocus(true);
  QObject::connect(e, &QPlainTextEdit::textChanged, e, [hwnd] { notifyParent(hwnd, EN_CHANGE); });
  return bridged(e);
}

BridgedWidget singleLineField(HWND hwnd, const CreateParams& p, QWidget* parent) {
  auto* e = new Bridge<LimitedLineEdit>(hwnd, parent);
  e->notifyHwnd = hwnd;
  e->setTextUncut(QString::fromStdU16String(p.text));
  e->setFrame(false);
  e->edge = edgeOf(p);
  e->setContentsMargins(e->edge.width, e->edge.width, e->edge.width, e->edge.width);
  if (p.style & ES_PASSWORD)
    e->setEchoMode(QLineEdit::Password);
  QObject::connect(e, &QLineEdit::textChanged, e, [hwnd] { notifyParent(hwnd, EN_CHANGE); });
  return bridged(e);
}

class EditPeer final : public QtPeer {
public:
  EditPeer(HWND hwnd, const CreateParams& p, QWidget* parent)
      : QtPeer((p.style & ES_MULTILINE) ? multiLineField(hwnd, p, parent)
                                        : singleLineField(hwnd, p, parent)),
        line_(dynamic_cast<LimitedLineEdit*>(widget_.data())),
        plain_(qobject_cast<QPlainTextEdit*>(widget_.data())) {
    if (p.style & ES_READONLY)
      setReadOnly(true);
    widget_->setFocusPolicy(Qt::StrongFocus);
    widget_->installEventFilter(new KeepLookWhenParentDisabled(widget_));
  }
  bool ownsText() const override { return true; }
  std::u16string text() const override {
    if (line_)
      return line_->text().toStdU16String();
    if (plain_)
      return crLfFromPlain(plain_->toPlainText());
    return {};
  }
  void setText(const std::u16string& t) override {
    if (line_ && line_->text().toStdU16String() != t)
      line_->setTextUncut(QString::fromStdU16String(t));
    else if (plain_ && crLfFromPlain(plain_->toPlainText()) != t)
      plain_->setPlainText(plainFromCrLf(t));
  }
  LRESULT classDefault(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
    case WM_CHAR:
    case WM_KEYDOWN:
      return deliverKey(msg, wParam);
    case EM_SETPASSWORDCHAR:
      if (line_) {
        line_->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal);
        line_->setStyleSheet(
            wParam ? QString("QLineEdit { lineedit-password-character: %1; }").arg(int(wParam))
                   : QString());
      }
      return 0;
    case EM_LIMITTEXT:
      if (line_)
        line_->setLimit(wParam ? int(wParam) : LimitedLineEdit::kNoLimit);
      if (auto* limited = dynamic_cast<LimitedPlainTextEdit*>(plain_.data()))
        limited->maxLength = int(wParam);
      return 0;
    case EM_SETREADONLY:
      setReadOnly(wParam != 0);
      return 1;
    case EM_GETSEL: {
      auto [start, end] = selection();
      return LRESULT(std::uint32_t(start) | (std::uint32_t(end) << 16));
    }
    case EM_SETSEL:
      setSelection(int(wParam), int(lParam));
      return 0;
    case EM_REPLACESEL:
      if (lParam)
        replaceSelection(*reinterpret_cast<const std::u16string*>(lParam));
      return 0;
    default:
      return 0;
    }
  }

private:
  void setReadOnly(bool r) {
    if (line_)
      line_->setReadOnly(r);
    if (plain_)
      plain_->setReadOnly(r);
  }
  std::pair<int, int> selection() const {
    if (line_) {
      if (line_->hasSelectedText()) {
        const int s = line_->selectionStart();
        return {s, s + int(line_->selectedText().size())};
      }
      return {line_->cursorPosition(), line_->cursorPosition()};
    }
    const QTextCursor c = plain_->textCursor();
    const QString text = plain_->toPlainText();
    return {toCrLf(text, c.selectionStart()), toCrLf(text, c.selectionEnd())};
  }
  void setSelection(int start, int end) {
    if (line_) {
      const int n = int(line_->text().size());
      start = std::clamp(start, 0, n);
      end = end < 0 ? n : std::clamp(end, 0, n);
      line_->setSelection(start, end - start);
      if (start == end)
        line_->setCursorPosition(start);
      return;
    }
    const QString text = plain_->toPlainText();
    QTextCursor c = plain_->textCursor();
    const int n = int(text.size());
    c.setPosition(std::clamp(fromCrLf(text, start), 0, n));
    c.setPosition(end < 0 ? n : std::clamp(fromCrLf(text, end), 0, n), QTextCursor::KeepAnchor);
    plain_->setTextCursor(c);
  }
  void replaceSelection(const std::u16string& t) {
    if (line_) {
      if (!line_->insertFitting(QString::fromStdU16String(t)))
        notifyParent(bridge_->hwnd, EN_MAXTEXT);
      return;
    }
    if (auto* limited = dynamic_cast<LimitedPlainTextEdit*>(plain_.data())) {
      if (!limited->insertFitting(plainFromCrLf(t)))
        notifyParent(limited->notifyHwnd, EN_MAXTEXT);
      return;
    }
    plain_->textCursor().insertText(plainFromCrLf(t));
  }

  QPointer<LimitedLineEdit> line_;
  QPointer<QPlainTextEdit> plain_;
};

} // namespace

std::unique_ptr<QtPeer> makeEditPeer(HWND hwnd, const CreateParams& p, QWidget* parent) {
  return std::make_unique<EditPeer>(hwnd, p, parent);
}

} // namespace win::detail
