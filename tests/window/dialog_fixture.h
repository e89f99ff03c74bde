// Drives the real calculator window on Qt's offscreen platform: finds its controls by identifier,
// types, clicks and presses keys through Qt's own event delivery, and answers the message boxes
// that a failed exchange shows.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "opened_calculator.h"
#include "platform/backends/qt/qt_handles.h"
#include "platform/framework.h"
#include "ui/quelmire_dlg.h"

// Opens the calculator as the application's main window, as start-up does, without a modal loop.
class CalculatorWindow {
 public:
  CalculatorWindow() {
    Window()->activateWindow();
    static_cast<void>(QTest::qWaitForWindowActive(Window()));
  }

  CQuelmireDlg& Dialog() { return m_calculator.Dialog(); }
  QWidget* Window() { return WidgetOf(Dialog().GetSafeHwnd()); }
  QWidget* Item(int id) { return WidgetOf(Dialog().GetDlgItem(id)); }
  QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(Item(id)); }
  QPushButton* Button(int id) { return qobject_cast<QPushButton*>(Item(id)); }
  QString Text(int id) { return Edit(id)->text(); }

  // Replaces a field's text as the user would: select everything, then type.
  void Type(int id, const QString& text) {
    QLineEdit* edit = Edit(id);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }
  // Types the three internal parameters.
  void TypeParameters(const QString& param, const QString& minValue, const QString& maxValue) {
    Type(IDC_PARAM, param);
    Type(IDC_MIN_VALUE, minValue);
    Type(IDC_MAX_VALUE, maxValue);
  }
  void Click(int id) { QTest::mouseClick(Button(id), Qt::LeftButton); }

 private:
  OpenedCalculator m_calculator;
};

// Answers the next message box with OK and keeps its text; a run of the event loop that shows no
// box leaves `seen` false.
class MessageBoxWatcher {
 public:
  MessageBoxWatcher() {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        seen = true;
        text = box->text();
        box->button(QMessageBox::Ok)->click();
      }
    });
    m_timer.start();
  }

  bool seen = false;
  QString text;

 private:
  QTimer m_timer;
};
