// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLabel;

namespace plimtok {

// The captions of the status column sit on the window's colour, left of the
// board. One that reaches past the column lies on the board's edge, and its
// last letter no longer reads ("сюды" becomes "сюдь"). Sets the letters of
// `label` just close enough, a tenth of a pixel at a time, that its text
// fits `width` pixels; a text that fits already keeps its font.
void fitCaptionInColumn(QLabel& label, int width);

} // namespace plimtok
