#include "ui/dialog_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QPushButton* CreateDialogButton(const QString& text, const char* name) {
  auto* button = new QPushButton(text);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  return button;
}

OkCancelRow CreateOkCancelRow(QDialog& dialog, std::initializer_list<QPushButton*> left) {
  OkCancelRow buttons;
  buttons.row = new QHBoxLayout;
  for (QPushButton* button : left) buttons.row->addWidget(button);
  buttons.row->addStretch();
  buttons.ok = CreateDialogButton(QStringLiteral("OK"), "cmdOK");
  buttons.ok->setDefault(true);
  buttons.cancel = CreateDialogButton(QStringLiteral("キャンセル"), "cmdCancel");
  buttons.row->addWidget(buttons.ok);
  buttons.row->addWidget(buttons.cancel);
  QObject::connect(buttons.ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(buttons.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  return buttons;
}
