// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

#include <cmath>

namespace plimtok {

// How far apart two colours are to the eye, as the web's accessibility
// guidelines measure it: 1 for the same colour up to 21 for black on white.
// Body text wants at least 4.5.
inline double RelativeLuminance(QRgb colour) {
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
           0.0722 * linear(qBlue(colour));
}

inline double ContrastRatio(QRgb one, QRgb other) {
    const double a = RelativeLuminance(one), b = RelativeLuminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace plimtok
