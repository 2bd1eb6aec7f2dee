// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// The game's own words, in UTF-8. The window shows them as they stand and the
// rating file stores them; nothing here is ever translated.
namespace plimtok::texts {

inline constexpr const char* LostMessage = "Вы проиграли";
inline constexpr const char* WonMessage = "Вы победили!!";
inline constexpr const char* EasierLevelText = "Нажмите ок, чтоб облегчить";
inline constexpr const char* EasierLevelCaption = "Вы не набрали 200 очков";
inline constexpr const char* SaveResultText = "Сохранить результат?";
inline constexpr const char* FinalVictoryCaption = "Победа!!!";
inline constexpr const char* PassMarkNotPassed = "не прошел,";
inline constexpr const char* PassMarkPassed = "Прошел!";

// The pass mark a result carries in its line.
constexpr std::string_view passMark(bool passed) {
    return passed ? PassMarkPassed : PassMarkNotPassed;
}

// The help box; it ends with four line breaks after its last sentence.
inline constexpr const char* HelpText = "Чтобы начать игру, нажмите Стрелку или Игра->Новая игра\n"
                                        "Чтобы изменить сложность игры , нажмите Игра->Уровень\n"
                                        "Чтобы изменить настройки, выберите пункт Игра->Настройки\n"
                                        "Продолжить, чтоб вернуться в начатую игру\n\n\n\n";

} // namespace plimtok::texts
