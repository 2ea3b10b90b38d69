#pragma once

// The card at the top of the tray menu: a live miniature of what arranging
// would do on the targeted display. A title row with the arrange shortcut,
// a subtitle (display, window count, layout, primary application), the
// thumbnail, and a row of buttons, one per candidate layout. Or, with
// nothing to arrange, a short explanation. It draws a CardState and reports
// what the user does; the menu controller decides what follows.

#include <QLabel>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "app/menu/card_state.h"
#include "app/menu/layout_button.h"
#include "app/menu/layout_thumbnail.h"
#include "app/shortcuts/shown_shortcut.h"

class QHBoxLayout;

namespace tilvar {

class ActionIcons;

class MenuCard : public QWidget {
    Q_OBJECT

  public:
    // `icons` must outlive the card.
    explicit MenuCard(ActionIcons& icons, QWidget* parent = nullptr);

    void setState(const CardState& state);
    const CardState& state() const { return state_; }
    // The arrange shortcut's keys, shown in the title row (none without
    // keys), marked when another program holds them.
    void setArrangeShortcut(const ShownShortcut& shortcut);
    // Off: slots jump to a new arrangement.
    void setAnimated(bool animated) { thumbnail_->setAnimated(animated); }

    LayoutThumbnail* thumbnail() const { return thumbnail_; }
    const std::vector<LayoutButtonWidget*>& buttons() const { return buttons_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }
    QLabel* shortcutLabel() const { return shortcut_; }
    bool isEmptyState() const { return state_.shown() == nullptr; }

  signals:
    void arrangeRequested(tilvar::LayoutID layout);
    // A layout button under the pointer; none when it left.
    void hoverChanged(std::optional<tilvar::LayoutID> layout);
    void primaryPicked(tilvar::WindowID window);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    QLabel* secondaryLabel(const QString& text, QWidget* parent);
    void buildEmptyState();
    void updateButtons();

    ActionIcons& icons_;
    CardState state_;
    QWidget* normal_ = nullptr;
    QWidget* empty_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* shortcut_ = nullptr;
    QLabel* subtitle_ = nullptr;
    LayoutThumbnail* thumbnail_ = nullptr;
    QHBoxLayout* buttonRow_ = nullptr;
    std::vector<LayoutButtonWidget*> buttons_;
    std::vector<QLabel*> secondaryLabels_;  // recoloured when the palette changes
};

}  // namespace tilvar
