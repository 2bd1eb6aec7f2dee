// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

class QWidget;

namespace plimtok {

// The status fields are disabled, so the player cannot focus or edit them,
// and Qt draws disabled text in a light grey barely apart from the field
// (about 1.6 : 1). The desktop the game comes from draws it in a darker grey
// that stays easy to read; so do we: the lightest grey that stands out from
// the field by at least `ReadableContrast`.
void KeepDisabledTextReadable(QWidget& field);

// The anti-aliased edges of small text come out lighter than its colour, so
// the colour is chosen with room above the 4.5 : 1 that body text wants.
constexpr double ReadableContrast = 5.0;

// The lightest grey (or, on a dark background, the darkest) that stands out
// from `background` by at least `contrast`.
QColor ReadableGreyOn(QColor background, double contrast);

} // namespace plimtok
