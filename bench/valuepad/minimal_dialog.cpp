// The reference of the start-up benchmark: the least a Qt program does to
// show a dialog with as many buttons as the calculator's keypad.
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QPushButton>

int main(int argc, char* argv[]) {
  QApplication Application(argc, argv);
  QDialog Dialog;
  Dialog.setWindowTitle(QStringLiteral("Calculator"));
  auto* Grid = new QGridLayout(&Dialog);
  constexpr int ButtonCount = 28;
  for (int Index = 0; Index < ButtonCount; ++Index)
    Grid->addWidget(new QPushButton(QString::number(Index), &Dialog), Index / 6, Index % 6);
  return Dialog.exec() == QDialog::Rejected ? 0 : 1;
}
