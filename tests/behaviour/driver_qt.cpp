// The behaviour suite on the Qt backend, on the offscreen platform: input through Qt's own event
// delivery (QTest), modal boxes found by a timer that runs inside their loops and answered there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "calculator_holder.h"
#include "driver.h"
#include "platform/backends/qt/qt_handles.h"
#include "res/resource.h"
#include "res/resource_format.h"

namespace behaviour {

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class QtDriver final : public Driver {
 public:
  QtDriver() {
    Window()->activateWindow();
    static_cast<void>(QTest::qWaitForWindowActive(Window()));
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Watch(); });
    m_timer.start();
  }

  void Focus(int id) override { Item(id)->setFocus(Qt::OtherFocusReason); }
  void SelectAll(int id) override { Edit(id)->selectAll(); }
  void TypeChars(std::string_view text) override {
    for (const QChar c : FromUtf8(text)) {
      if (c == QLatin1Char('\b')) {
        QTest::keyClick(Window()->focusWidget(), Qt::Key_Backspace);
      } else {
        QTest::keyClicks(Window()->focusWidget(), QString(c));
      }
    }
  }
  void Paste(int id, std::string_view text) override {
    Focus(id);
    SelectAll(id);
    QApplication::clipboard()->setText(FromUtf8(text));
    QTest::keySequence(Edit(id), QKeySequence::Paste);
  }
  void Click(int id) override { QTest::mouseClick(Item(id), Qt::LeftButton); }
  void Press(Key key) override {
    const Qt::Key keys[] = {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape, Qt::Key_F1};
    QTest::keyClick(Window()->focusWidget(), keys[static_cast<int>(key)]);
  }
  void PressMnemonic(char letter) override {
    QTest::keyClick(Window()->focusWidget(), static_cast<Qt::Key>(Qt::Key_A + (letter - 'a')),
                    Qt::AltModifier);
  }
  void SystemCommand(unsigned command) override {
    m_calculator.Dialog().SendMessageA(WM_SYSCOMMAND, command, 0);
  }
  void ChooseMenuItem(unsigned command) override {
    for (QAction* action : Menu()->actions()) {
      if (!action->isSeparator() && action->data().toULongLong() == command) {
        action->trigger();
        return;
      }
    }
    ADD_FAILURE() << "no system menu item for command " << command;
  }
  void Command(unsigned id) override { m_calculator.Command(id); }
  void CloseRequest() override { Window()->close(); }
  void Arm(Answer answer) override {
    m_answer = answer;
    m_boxes.clear();
  }
  void RunModally() override { m_calculator.RunModally(); }

  std::string Text(int id) override { return Edit(id)->text().toStdString(); }
  int Focused() override {
    for (int id : TabOrder()) {
      if (Window()->focusWidget() == Item(id)) {
        return id;
      }
    }
    return 0;
  }
  std::pair<int, int> Selection(int id) override {
    const QLineEdit* edit = Edit(id);
    if (!edit->hasSelectedText()) {
      return {edit->cursorPosition(), edit->cursorPosition()};
    }
    return {edit->selectionStart(), edit->selectionEnd()};
  }
  std::string Caption() override { return Window()->windowTitle().toStdString(); }
  // Each of the program's icon images, pixel for pixel, at its own size.
  bool ShowsProgramIcon() override {
    const QIcon icon = Window()->windowIcon();
    const res::IconGroup* group = res::Find(res::ProgramResources().icons, IDR_MAINFRAME);
    const auto same = [&icon](const res::IconImage& image) {
      const QSize size(image.width, image.height);
      return icon.availableSizes().contains(size) &&
             icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32) ==
                 QImage(image.xpm).convertToFormat(QImage::Format_ARGB32);
    };
    return group != nullptr && !group->images.empty() &&
           std::all_of(group->images.begin(), group->images.end(), same);
  }
  // The one button marked as the default; 0 when none or several are.
  int DefaultButton() override {
    int found = 0;
    for (int id : TabOrder()) {
      if (auto* button = qobject_cast<QPushButton*>(Item(id)); button && button->isDefault()) {
        if (found != 0) {
          return 0;
        }
        found = id;
      }
    }
    return found;
  }
  std::vector<MenuItem> SystemMenu() override {
    std::vector<MenuItem> items;
    for (const QAction* action : Menu()->actions()) {
      items.push_back({action->isSeparator(), static_cast<unsigned>(action->data().toULongLong()),
                       action->text().toStdString()});
    }
    return items;
  }
  std::vector<BoxSeen> Boxes() override {
    std::vector<BoxSeen> boxes;
    for (auto [box, seen] : m_boxes) {
      seen.gone = box.isNull() || !box->isVisible();
      boxes.push_back(seen);
    }
    return boxes;
  }
  std::optional<int> Result() override { return m_calculator.Result(); }
  bool Shows() override { return Window() != nullptr && Window()->isVisible(); }
  bool TakesInput() override {
    return Window()->isEnabled() && QTest::qWaitForWindowActive(Window());
  }
  int HelpCommands() override { return m_calculator.HelpCommands(); }

 private:
  QWidget* Window() { return WidgetOf(m_calculator.Window()); }
  QWidget* Item(int id) { return WidgetOf(m_calculator.Item(id)); }
  QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(Item(id)); }
  QMenu* Menu() { return QMenuOf(m_calculator.Dialog().GetSystemMenu(FALSE)); }

  // Records a modal box that has just come up, then answers it.
  void Watch() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || std::any_of(m_boxes.begin(), m_boxes.end(), [modal](const auto& seen) {
          return seen.first == modal;
        })) {
      return;
    }
    BoxSeen seen;
    seen.caption = modal->windowTitle().toStdString();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      seen.text = box->text().toStdString();
    }
    for (const QLabel* label : modal->findChildren<QLabel*>()) {
      if (seen.text.empty() && !label->text().isEmpty()) {
        seen.text = label->text().toStdString();
      }
    }
    for (const QPushButton* button : modal->findChildren<QPushButton*>()) {
      if (button->isDefault()) {
        seen.defaultButton = button->text().toStdString();
      }
    }
    seen.ownedByCalculator =
        Window() != nullptr && modal != Window() && modal->parentWidget() == Window();
    seen.ownerTookNoInput = seen.ownedByCalculator && modal->windowModality() != Qt::NonModal;
    if (seen.ownedByCalculator) {
      const QRect frame = modal->frameGeometry();
      const QRect owner = Window()->frameGeometry();
      seen.centredOverOwner =
          std::abs(frame.left() + frame.right() - owner.left() - owner.right()) <= 2 &&
          std::abs(frame.top() + frame.bottom() - owner.top() - owner.bottom()) <= 2;
    }
    m_boxes.emplace_back(modal, seen);
    switch (m_answer) {
      case Answer::Enter:
        QTest::keyClick(modal, Qt::Key_Return);
        break;
      case Answer::Escape:
        QTest::keyClick(modal, Qt::Key_Escape);
        break;
      case Answer::CloseCommand:
        modal->close();
        break;
    }
  }

  CalculatorHolder m_calculator;
  QTimer m_timer;
  Answer m_answer = Answer::Enter;
  std::vector<std::pair<QPointer<QWidget>, BoxSeen>> m_boxes;
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() {
  return std::make_unique<QtDriver>();
}

}  // namespace behaviour
