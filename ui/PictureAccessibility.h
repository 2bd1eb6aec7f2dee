// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace plimtok {

// A screen reader sees a picture widget as a graphic with its accessible
// name, and a pressable one (the start arrow) as a push button whose "press"
// action does what a click does. Qt would otherwise report an unnamed,
// actionless filler. Installing it more than once does no harm.
void installPictureAccessibility();

} // namespace plimtok
