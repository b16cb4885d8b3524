// How texts from the module are shown: a character with code 0 shows as a
// space, while the text itself keeps it.
#pragma once

#include <QString>

QString DisplayText(QString text);
