/*
 * Builds two alternative bodies in the constructor and shows exactly one of them. The normal body
 * holds the title row with the shortcut label, the subtitle, the thumbnail and the button row; the
 * empty body holds a short explanation. setState picks the body by whether the CardState has a
 * shown preview. Clicks and hovers from the thumbnail and the buttons are re-emitted as
 * arrangeRequested, hoverChanged and primaryPicked, and the card acts on nothing itself. Secondary
 * labels are recorded when they are made, so a palette change can recolour them.
 */
#include "app/menu/menu_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/menu/card_style.h"
#include "app/menu/card_text.h"
#include "app/pictograms/action_icons.h"

namespace tilvar {
namespace {

using namespace card_style;

// Changes WindowText in a copy of the label's palette, because QLabel draws its text in that role.
void setColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

// The font comes from `parent` (which must not be null) and the colour from the card's own
// palette. Registering the label in secondaryLabels_ is what lets changeEvent recolour it later.
QLabel* MenuCard::secondaryLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(callout(parent->font()));
    setColour(label, secondary(palette()));
    secondaryLabels_.push_back(label);
    return label;
}

// Only palette changes matter here; the secondary colour is worked out again from the new palette
// for every registered label.
void MenuCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange) return;
    for (QLabel* label : secondaryLabels_)
        setColour(label, secondary(palette()));
}

// Width is fixed at kWidth, so long texts must be elided or wrapped rather than widening the card.
MenuCard::MenuCard(ActionIcons& icons, QWidget* parent) : QWidget(parent), icons_(icons) {
    setFixedWidth(kWidth);
    setAccessibleName(QStringLiteral("Arrange Windows"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kSidePadding, kTopBottomPadding, kSidePadding, kTopBottomPadding);
    outer->setSpacing(0);

    normal_ = new QWidget(this);
    auto* rows = new QVBoxLayout(normal_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(kRowSpacing);

    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(8);
    title_ = new QLabel(QStringLiteral("Arrange Windows"), normal_);
    title_->setFont(headline(font()));
    shortcut_ = secondaryLabel(QString(), normal_);
    shortcut_->setAccessibleDescription(QStringLiteral("Shortcut"));
    titleRow->addWidget(title_, 0, Qt::AlignBaseline);
    titleRow->addStretch(1);
    titleRow->addWidget(shortcut_, 0, Qt::AlignBaseline);
    rows->addLayout(titleRow);

    subtitle_ = secondaryLabel(QString(), normal_);
    subtitle_->setTextFormat(Qt::PlainText);
    // An Ignored horizontal policy stops a long subtitle from asking for more width than the fixed
    // card has; setState elides the text instead.
    subtitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rows->addWidget(subtitle_);

    thumbnail_ = new LayoutThumbnail(normal_);
    rows->addWidget(thumbnail_);
    // arrangeClicked carries no layout, so the lambda reads it from the preview shown at click
    // time and does nothing when none is shown.
    connect(thumbnail_, &LayoutThumbnail::arrangeClicked, this, [this] {
        if (const auto* shown = state_.shown()) emit arrangeRequested(shown->plan.layout);
    });
    connect(thumbnail_, &LayoutThumbnail::primaryPicked, this, &MenuCard::primaryPicked);

    buttonRow_ = new QHBoxLayout();
    buttonRow_->setSpacing(kButtonSpacing);
    // The stretch goes in first, and buttons are later inserted at indexes before it, which keeps
    // them left-aligned.
    buttonRow_->addStretch(1);
    rows->addLayout(buttonRow_);
    outer->addWidget(normal_);

    // Both bodies sit in the same outer layout; setState hides one of them.
    buildEmptyState();
    outer->addWidget(empty_);
    // Runs last because setState touches every widget built above: the bodies, the subtitle, the
    // thumbnail and the button row.
    setState(CardState{});
}

void MenuCard::buildEmptyState() {
    empty_ = new QWidget(this);
    auto* rows = new QVBoxLayout(empty_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(kRowSpacing);
    auto* headlineRow = new QHBoxLayout();
    headlineRow->setSpacing(6);
    auto* symbol = new QLabel(empty_);
    symbol->setPixmap(icons_.icon(Symbol::rectangle).pixmap(QSize(20, 14), devicePixelRatioF()));
    symbol->setAccessibleName(QStringLiteral("Empty display"));
    auto* text = new QLabel(QStringLiteral("No windows to arrange here"), empty_);
    text->setFont(headline(font()));
    headlineRow->addWidget(symbol);
    headlineRow->addWidget(text, 1);
    rows->addLayout(headlineRow);
    auto* note = secondaryLabel(
        QStringLiteral("Full-screen windows and other workspaces aren't included."), empty_);
    note->setWordWrap(true);
    rows->addWidget(note);
}

void MenuCard::setArrangeShortcut(const ShownShortcut& shortcut) {
    const QString keys = QString::fromStdString(shownText(shortcut));
    shortcut_->setText(keys);
    shortcut_->setToolTip(QString::fromStdString(heldNote(shortcut)));
    // With no keys the label is hidden, so the title row shows no empty slot.
    shortcut_->setVisible(!keys.isEmpty());
}

void MenuCard::setState(const CardState& state) {
    state_ = state;
    const ArrangeCoordinator::Preview* shown = state_.shown();
    normal_->setVisible(shown != nullptr);
    empty_->setVisible(shown == nullptr);
    if (shown) {
        // One line: a long display or application name is elided, not cut.
        const QString text = QString::fromStdString(subtitle(*shown));
        // Elided to the thumbnail's width in pixels, while the accessible name keeps the full
        // text.
        subtitle_->setText(
            subtitle_->fontMetrics().elidedText(text, Qt::ElideRight, kThumbnailWidth));
        subtitle_->setAccessibleName(text);
        // Slots are pickable only when the shown layout is master + stack.
        thumbnail_->setPreview(*shown, shown->plan.layout == LayoutID::masterStack);
    }
    updateButtons();
    // The two bodies have different heights, so the card resizes to fit whichever one is visible.
    adjustSize();
}

void MenuCard::updateButtons() {
    const std::vector<LayoutButton> models = layoutButtons(state_);
    // Compares the count first, then each layout in order. For example, [A, B] against [A, B]
    // keeps the widgets, but [A, B] against [B, A] rebuilds them.
    bool sameLayouts = models.size() == buttons_.size();
    for (std::size_t i = 0; sameLayouts && i < models.size(); ++i)
        sameLayouts = buttons_[i]->layout() == models[i].layout;
    // The buttons stay while only the highlight changes: replacing the one
    // under the pointer would lose its hover.
    if (sameLayouts) {
        for (std::size_t i = 0; i < models.size(); ++i)
            buttons_[i]->setModel(models[i],
                                  icons_.layoutRegions(models[i].layout, models[i].windowCount));
        return;
    }
    for (LayoutButtonWidget* button : buttons_) {
        buttonRow_->removeWidget(button);
        button->hide();
        // deleteLater rather than delete: this can run inside a button's own hovered or left
        // signal (hover, then controller, then setState), so the sender must live until control
        // returns to the event loop.
        button->deleteLater();
    }
    buttons_.clear();
    // Left-aligned, the stretch stays last.
    for (std::size_t i = 0; i < models.size(); ++i) {
        auto* button = new LayoutButtonWidget(
            models[i], icons_.layoutRegions(models[i].layout, models[i].windowCount), normal_);
        buttonRow_->insertWidget(static_cast<int>(i), button);
        // The layout is copied into the click lambda, so each button keeps requesting its own
        // layout after `models` is gone.
        const LayoutID layout = models[i].layout;
        connect(button, &QAbstractButton::clicked, this,
                [this, layout] { emit arrangeRequested(layout); });
        connect(button, &LayoutButtonWidget::hovered, this,
                [this](LayoutID hovered) { emit hoverChanged(hovered); });
        connect(button, &LayoutButtonWidget::left, this,
                [this] { emit hoverChanged(std::nullopt); });
        buttons_.push_back(button);
    }
}

}  // namespace tilvar
