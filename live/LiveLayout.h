// What the live value windows share on the screen: a fixed client area with
// a close box, the channel columns and the status bar along the bottom.
#pragma once

#include <QString>
#include <array>

#include "live/BitPoll.h"

class QCheckBox;
class QLabel;
class QWidget;
class TStatusBar;

// Four columns of eight channel names, 16 pixels apart, column k holding
// channels 8k..8k+7; to the right of each column a white box (Panel1..Panel4)
// with the channels' states, each on the row of its name. The names are
// Label1..Label32, the states Label33..Label64 (initially "0"); returns the
// state labels, element n for channel n.
std::array<QLabel*, 32> MakeChannelColumns(QWidget* parent, const std::array<QString, 32>& names,
                                           int left, int columnPitch);

// Check boxes CheckBox1..CheckBox32 captioned prefix + n in four columns of
// eight, 16 pixels apart, column k holding channels 8k..8k+7.
std::array<QCheckBox*, 32> MakeCheckBoxColumns(QWidget* parent, const QString& prefix, int left,
                                               int columnPitch);

// What a tick of the inputs or status window shows: the channels' states and
// the status text, each only where the tick gives it.
void ShowBits(const std::array<QLabel*, 32>& states, const BitsShown& shown, TStatusBar* bar);

// The one-panel status bar StatusBar1 along the bottom of the window.
TStatusBar* MakeBottomStatusBar(QWidget* window);

// The row of buttons below the columns.
inline constexpr int kButtonRowTop = 196;
inline constexpr int kButtonWidth = 80;
inline constexpr int kButtonHeight = 25;
