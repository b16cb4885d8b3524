// Controls built the way every window of the program builds them: named by
// their control name, so tests and automation find them.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QRadioButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text);
QLineEdit* MakeEdit(QWidget* parent, const char* name);
QComboBox* MakeComboBox(QWidget* parent, const char* name, const QStringList& items);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text);
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text);
QRadioButton* MakeRadioButton(QWidget* parent, const char* name, const QString& text);
QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const QString& title);
// A white panel with a lowered bevel and left-aligned text.
QLabel* MakePanel(QWidget* parent, const char* name);

// "600 Bd" ... "115200 Bd": item index = baud rate code.
QStringList BaudRateItems();

// 32 check boxes for channels 0..31 in `parent`'s new grid layout: two columns
// of 16 (channels 0-15 left, 16-31 right), each with a small gap after its
// first eight boxes. Box n is named "CheckBox<firstNumber + n>" and captioned
// `prefix` + n.
std::array<QCheckBox*, 32> MakeCheckBoxGrid(QWidget* parent, int firstNumber,
                                            const QString& prefix);
