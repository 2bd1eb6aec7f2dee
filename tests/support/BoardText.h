// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GameState.h"

#include <string>

namespace plimtok::test {

// Boards written as text, one character a cell:
// '.' empty, 'P' the piece, 'E' enemy, '|' shot, '*' star.
char cellChar(std::uint8_t code);
std::uint8_t cellCode(char ch);

// A row of up to 30 cells; missing cells at the right are empty.
void setRow(GameState& state, int row, const std::string& cells);
std::string rowText(const GameState& state, int row);

} // namespace plimtok::test
