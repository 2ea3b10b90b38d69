#pragma once

// The pictograms beside window actions and layouts, and the few symbols of
// the menu. A window action with a target region shows it in a miniature
// screen; a layout shows the slots the real planner makes for it and the
// window count; an action without a region shows its symbol (from the icon
// theme, else drawn). Each key is planned once and its icon kept for the
// life of this object; every icon draws itself afresh only for a size,
// device pixel ratio, mode or palette it has not drawn yet.

#include <QIcon>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/pictograms/pictogram_icon_engine.h"
#include "app/pictograms/pixel_layout.h"
#include "app/pictograms/symbol.h"
#include "geometry/geometry.h"
#include "layout_engine/layout_types.h"
#include "layout_engine/window_action.h"

namespace tilvar {

class ActionIcons {
  public:
    QIcon icon(WindowAction action);
    QIcon icon(LayoutID layout, int windowCount);
    // The theme's icon of that meaning when it has one, else the drawn glyph.
    QIcon icon(Symbol symbol);
    // The tray icon: a screen in four on the palette's highlight colour, so
    // that it shows on light and dark panels alike.
    QIcon trayIcon();

    // The unit rectangles a layout's pictogram fills (planned once per key).
    const std::vector<Rect>& layoutRegions(LayoutID layout, int windowCount);

    // How many keys have been planned (window actions and layouts).
    std::size_t plannedKeys() const { return regions_.size(); }
    // How many pixmaps the drawn icons have painted so far.
    int drawCount() const { return *draws_; }

  private:
    QIcon drawn(const std::string& key, PictogramIconEngine::Paint paint);
    QIcon regionsIcon(const std::string& key, std::vector<Rect> regions,
                      pictogram::RegionSnap snap);
    QIcon drawnSymbol(Symbol symbol);

    std::unordered_map<std::string, std::vector<Rect>> regions_;
    std::unordered_map<std::string, QIcon> icons_;
    std::shared_ptr<int> draws_ = std::make_shared<int>(0);
};

}  // namespace tilvar
