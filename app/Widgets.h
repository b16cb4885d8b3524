// Controls built the way every window of the program builds them: named by
// their control name, so tests and automation find them.
#pragma once

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text);
QLineEdit* MakeEdit(QWidget* parent, const char* name);
QComboBox* MakeComboBox(QWidget* parent, const char* name, const QStringList& items);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text);
// A white panel with a lowered bevel and left-aligned text.
QLabel* MakePanel(QWidget* parent, const char* name);

// "600 Bd" ... "115200 Bd": item index = baud rate code.
QStringList BaudRateItems();
