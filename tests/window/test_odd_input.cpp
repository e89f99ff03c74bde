// Odd text pasted into every field of the real window, followed by each command: the program must
// stay up, and afterwards every field must hold a text that the program reads back.
#include <QClipboard>
#include <QTest>
#include <string>
#include <vector>

#include "core/field_exchange.h"
#include "core/text_forms.h"
#include "dialog_fixture.h"
#include "res/resource.h"
#include "row_type.h"

namespace {

CWinApp testApp;

QStringList OddTexts() {
  return {
      QString(),
      QStringLiteral("   "),
      QString(100000, QLatin1Char('9')),
      QString(100000, QLatin1Char('x')),
      QStringLiteral("0.") + QString(50000, QLatin1Char('0')) + QStringLiteral("1"),
      QString::fromUtf8("\u0661\u0662\u0663"),  // Arabic-Indic digits
      QString::fromUtf8("\uFF11\uFF12"),        // fullwidth digits
      QString::fromUtf8("\U0001F9EA"),
      QStringLiteral("-5"),
      QStringLiteral("+5"),
      QStringLiteral("-0"),
      QStringLiteral("1e5"),
      QStringLiteral("1e-50"),
      QStringLiteral("1e39"),
      QStringLiteral("-3.4028235e38"),
      QStringLiteral("1e999999999"),
      QStringLiteral("4294967295"),
      QStringLiteral("4294967296"),
      QStringLiteral("99999999999999999999"),
      QStringLiteral("nan"),
      QStringLiteral("inf"),
      QStringLiteral("0x10"),
      QStringLiteral(" 12 "),
      QStringLiteral("1,5"),
  };
}

void Paste(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(edit, Qt::Key_Delete);
    return;
  }
  QApplication::clipboard()->setText(text);
  QTest::keySequence(edit, QKeySequence::Paste);
}

bool Reads(const FieldRow& row, const QString& text) {
  const std::string utf8 = text.toStdString();
  return RowType(row) == NumberType::Float ? ParseDuration(utf8).has_value()
                                           : ParseUnsigned(utf8).has_value();
}

}  // namespace

class OddInputTest : public QObject {
  Q_OBJECT

 private slots:
  void everyFieldReadsBackAfterEveryCommand() {
    CalculatorWindow w;
    MessageBoxWatcher watcher;  // answers the parse messages as they come
    int commands = 0;
    for (const QString& text : OddTexts()) {
      for (const FieldRow& pasted : FieldExchange) {
        for (int command : {IDC_EVALUATE_DAMAGES, IDC_EVALUATE_PARAMETERS}) {
          Paste(w.Edit(pasted.controlId), text);
          w.Click(command);
          ++commands;
          QVERIFY(w.Window()->isVisible());
          for (const FieldRow& row : FieldExchange) {
            QVERIFY2(Reads(row, w.Text(row.controlId)),
                     qPrintable(QStringLiteral("field %1 holds '%2' after pasting '%3' into %4")
                                    .arg(row.controlId)
                                    .arg(w.Text(row.controlId).left(40))
                                    .arg(text.left(40))
                                    .arg(pasted.controlId)));
          }
        }
      }
    }
    QVERIFY(watcher.seen);  // the odd texts did reach the exchange
    qInfo("%d commands over %lld odd texts", commands, static_cast<long long>(OddTexts().size()));
  }
};

QTEST_MAIN(OddInputTest)
#include "test_odd_input.moc"
