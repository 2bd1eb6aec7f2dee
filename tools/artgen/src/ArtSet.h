// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace artgen {

// The picture files the game reads from its working folder, their
// black-and-white "CB" twins, and the empty rating file.
void writeAssets(const QString& assetsDir);

// The pictures compiled into the program and the application icons.
void writeResources(const QString& resourcesDir);

} // namespace artgen
