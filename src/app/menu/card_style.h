#pragma once

// The card's measures, colours and fonts. Colours come from the palette:
// the highlight is the accent, the text colour the primary and the
// placeholder-text colour the secondary, so the card follows light and dark
// themes.

#include <QColor>
#include <QFont>
#include <QPalette>

namespace tilvar::card_style {

inline constexpr int kWidth = 300;
inline constexpr int kSidePadding = 14;
inline constexpr int kTopBottomPadding = 10;
inline constexpr int kRowSpacing = 10;
inline constexpr int kThumbnailHeight = 118;
inline constexpr int kThumbnailWidth = kWidth - 2 * kSidePadding;
inline constexpr int kButtonWidth = 46;
inline constexpr int kButtonHeight = 30;
inline constexpr int kButtonSpacing = 6;
inline constexpr double kButtonRadius = 8;
inline constexpr double kDisplayRadius = 8;
inline constexpr double kSlotRadius = 5;
inline constexpr double kSlotLabelPadding = 3;
inline constexpr double kSlotLabelMinimumScale = 0.7;
// How long slots take to move to a new arrangement.
inline constexpr int kSlotAnimationMs = 180;

QColor accent(const QPalette& palette);
QColor primary(const QPalette& palette);
QColor secondary(const QPalette& palette);
// `color` at `opacity` (0...1) of its own alpha.
QColor faded(QColor color, double opacity);

QFont headline(const QFont& base);
QFont callout(const QFont& base);
QFont caption(const QFont& base);

}  // namespace tilvar::card_style
