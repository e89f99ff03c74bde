// The plain Qt Widgets dialog of minimal_dialog.cpp with the calculator's 24 controls instead of
// its three: eight edits, nine labels with the calculator's texts, five buttons and two group
// boxes, laid out by Qt. It has none of the program's own work either, so the program's start-up
// beyond it is what the program adds to a Qt dialog of the same controls; startup-instructions.sh
// counts it beside minimal_dialog.
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A group box of labelled edits: each row a label, then its edits.
QGroupBox* Group(QWidget* parent, const QString& title, const QStringList& labels,
                 const QList<int>& edits) {
  auto* group = new QGroupBox(title, parent);
  auto* grid = new QGridLayout(group);
  for (int row = 0; row < labels.size(); ++row) {
    grid->addWidget(new QLabel(labels[row], group), row, 0);
    for (int column = 0; column < edits[row]; ++column) {
      grid->addWidget(new QLineEdit(group), row, 1 + column);
    }
  }
  return group;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Controls dialog"));
  auto* layout = new QGridLayout(&dialog);
  layout->addWidget(Group(&dialog, QStringLiteral("Parameters : "),
                          {QStringLiteral("Param : "), QStringLiteral("Min. Value : "),
                           QStringLiteral("Max. Value :")},
                          {1, 1, 1}),
                    0, 0);
  layout->addWidget(Group(&dialog, QStringLiteral("Effective Damages : "),
                          {QStringLiteral("Damages :"), QStringLiteral("Duration :"),
                           QStringLiteral("Damages per second :"), QStringLiteral("to"),
                           QStringLiteral("seconds"), QStringLiteral("to")},
                          {2, 1, 2, 0, 0, 0}),
                    0, 1);
  layout->addWidget(new QPushButton(QStringLiteral("Evaluate Damages"), &dialog), 1, 0);
  layout->addWidget(new QPushButton(QStringLiteral("Evaluate Parameters"), &dialog), 1, 1);
  auto* buttons = new QVBoxLayout();
  auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  buttons->addWidget(ok);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  buttons->addWidget(cancel);
  buttons->addWidget(new QPushButton(QStringLiteral("&Help"), &dialog));
  buttons->addStretch();
  layout->addLayout(buttons, 0, 2, 2, 1);
  dialog.exec();
  return 0;
}
