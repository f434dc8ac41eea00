#pragma once
// The printer choice "印刷", shown before every print: the installed
// printers in the platform's order, the chosen one's page setup, OK and
// キャンセル. Choosing a printer makes it the application's current printer
// at once, also when the dialog is then cancelled.

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QPrinter;
class QPushButton;

// The application's one current printer, which the print output draws on.
// It starts as the system's default printer (none when none is installed).
QPrinter& CurrentPrinter();
// The device names of the installed printers, in the platform's order.
QStringList InstalledPrinterNames();
// True when the printer leads somewhere: an installed printer, or a file
// the printer was told to write.
bool CanPrintOn(const QPrinter& printer);

class frmPrint : public QDialog {
  Q_OBJECT

 public:
  // printers: the names to list; tests give their own.
  explicit frmPrint(QWidget* parent = nullptr, const QStringList& printers = InstalledPrinterNames());

  // True unless the dialog was closed with OK.
  bool PrintCancel() const { return printCancel_; }

  // How "設定" shows the page setup of the current printer (tests replace
  // it; by default Qt's page setup dialog, modal to this dialog).
  void SetPageSetup(std::function<void(QPrinter&, QWidget*)> pageSetup) { pageSetup_ = std::move(pageSetup); }

  QComboBox* cboPrint() const { return cboPrint_; }
  QPushButton* cmdPrint() const { return cmdPrint_; }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }

 public slots:
  // OK: PrintCancel becomes false.
  void accept() override;

 protected:
  bool event(QEvent* event) override;

 private:
  void ChoosePrinter(int index);
  void ShowPageSetup();

  bool printCancel_ = true;
  std::function<void(QPrinter&, QWidget*)> pageSetup_;
  QComboBox* cboPrint_ = nullptr;
  QPushButton* cmdPrint_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};
