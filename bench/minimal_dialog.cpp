// The floor the calculator's start-up is measured against: a Qt Widgets dialog with one label,
// one edit and one button, started as a Qt program plainly starts one. It has none of the
// calculator's own work (templates, command tables, icon, field exchange), so what it costs is
// Qt's start-up on the same machine; bench/startup.sh runs it beside the program.
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Minimal dialog"));
  auto* layout = new QHBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("Value :"), &dialog));
  layout->addWidget(new QLineEdit(&dialog));
  auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  layout->addWidget(ok);
  dialog.exec();
  return 0;
}
