#pragma once

#include <functional>
#include <string>

namespace engine {
class Label;
class Node;
class Size;
class Sprite;
class SpriteFrame;
}  // namespace engine
class PanelButton;

// What the rows of the calendar's lists have in common: the flag, the
// stars, the separator line, the labels and the reminder button.
namespace CalendarRowParts {

// Row child tags shared by the lists.
constexpr int kSeparatorTag = 2002;
constexpr int kFlagTag = 100;
constexpr int kTextTag = 101;
constexpr int kTimeTag = 103;
constexpr int kStarsTag = 104;

// The flag frame of the area, else the default flag's.
engine::SpriteFrame* flagFrame(const std::string& area);
// Stars of the importance: kind 1 for none, 3 for 3 and more, else 2.
int starKind(int star);
// A plain label of the program's font.
engine::Label* label(const std::string& text, float fontSize);
// A new row's separator (tag kSeparatorTag, anchored at its left and at the
// given height) and the area's flag (tag kFlagTag, anchored (0, 0.5), at the
// given scale).
void addSeparatorAndFlag(engine::Node* row, float separatorAnchorY, const std::string& area, float flagScale);
// The separator along the row's bottom from 15 points (scaled) in.
void placeSeparator(engine::Sprite* separator, float rowWidth, float y);
// Where the time beside the row's flag starts: a few points (scaled) clear
// of the flag's right edge, so that its first figure never touches it.
float timeLeftOf(const engine::Node* flag);
// Replaces the stars (tag kStarsTag) of the row, anchored (1, 0.5).
void replaceStars(engine::Node* row, int star);
// A reminder button of "rectLine.png" with a bell and a caption: the
// reminder time and "warnningTime"'s text when one is set, else
// "warnningTime7"'s. Presses outside the list are ignored.
PanelButton* reminderButton(engine::Node* list, const engine::Size& size, int id, const std::string& tip,
                            const std::string& remindTime, const std::function<void(engine::Node*)>& click);
// The bell and caption of a reminder button as above.
void showReminder(PanelButton* button, const std::string& remindTime);

}  // namespace CalendarRowParts
