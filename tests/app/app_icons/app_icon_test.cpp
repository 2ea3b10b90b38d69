/*
 * Tests the order in which appIcon picks an icon: the desktop entry's icon (a theme name or a file
 * path), then the theme icon named by the app id, then the window's own image, else none. A theme
 * made only for this test is installed around each test. Each source has its own colour (red theme
 * SVG, green SVG file, blue theme PNG, yellow window image), so the colour at the drawn icon's
 * centre shows which source won.
 */
#include "app/app_icons/app_icon.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QPixmap>

#include "temp_folder.h"

namespace tilvar {
namespace {

using testing::TempFolder;
using testing::writeText;

// A square filled with `colour`, as SVG.
std::string svgSquare(const char* colour) {
    return std::string(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\">"
               "<rect width=\"48\" height=\"48\" fill=\"") +
           colour + "\"/></svg>\n";
}

// The colour in the middle of the icon drawn at 32 pixels; 0 when it draws nothing.
QRgb centre(const QIcon& icon) {
    // A null image means the icon drew nothing at this size; the 0 returned for it matches the
    // cases' "no icon" colour.
    QImage image = icon.pixmap(32, 32).toImage();
    if (image.isNull()) return 0;
    return image.pixel(image.width() / 2, image.height() / 2);
}

// An icon theme of this test only: one application icon that exists only as
// SVG, one only as PNG.
class AppIcon : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder name is what QIcon::setThemeName looks up below, so the two must agree.
        const auto theme = folder.path() / "icons" / "made-up";
        // The scalable folder serves any size from 8 to 512 pixels; the other holds fixed 16 pixel
        // images only.
        writeText(theme / "index.theme",
                  "[Icon Theme]\nName=Made up\nDirectories=scalable/apps,16x16/apps\n\n"
                  "[scalable/apps]\nSize=48\nMinSize=8\nMaxSize=512\nType=Scalable\n\n"
                  "[16x16/apps]\nSize=16\nType=Fixed\n");
        writeText(theme / "scalable/apps/vector-only.svg", svgSquare("#ff0000"));
        // The blue PNG exists only in the fixed folder and the red SVG only in the scalable one,
        // so each name has exactly one source.
        QImage png(16, 16, QImage::Format_ARGB32);
        png.fill(qRgb(0, 0, 255));
        std::filesystem::create_directories(theme / "16x16/apps");
        ASSERT_TRUE(png.save(QString::fromStdString((theme / "16x16/apps/pixels.png").string())));
        // Outside the theme: the entry reaches it by its full path.
        writeText(folder.path() / "file.svg", svgSquare("#00ff00"));
        // QIcon's search paths and theme name are process-wide; saving them lets TearDown restore
        // them so no later test sees this theme.
        previousPaths = QIcon::themeSearchPaths();
        previousTheme = QIcon::themeName();
        QIcon::setThemeSearchPaths({QString::fromStdString((folder.path() / "icons").string())});
        QIcon::setThemeName(QStringLiteral("made-up"));
    }
    void TearDown() override {
        QIcon::setThemeSearchPaths(previousPaths);
        QIcon::setThemeName(previousTheme);
    }

    TempFolder folder;
    QStringList previousPaths;
    QString previousTheme;
};

TEST_F(AppIcon, FromTheEntryTheThemeOrTheWindowElseNone) {
    QImage windowIcon(8, 8, QImage::Format_ARGB32);
    windowIcon.fill(qRgb(255, 255, 0));
    const std::string file = (folder.path() / "file.svg").string();
    struct Case {
        const char* name;
        std::optional<AppNames::App> entry;
        std::string appID;
        QImage window;
        QRgb colour;  // 0: no icon
    };
    // "the id in lower case" passes "Pixels" and expects the blue "pixels" theme icon. "an entry
    // without an icon" gives an empty icon name and no window image, so no icon is expected.
    const Case cases[] = {
        {"the entry's theme icon, SVG only",
         AppNames::App{"Editor", "vector-only"},
         "editor",
         {},
         qRgb(255, 0, 0)},
        {"the entry's SVG file", AppNames::App{"Editor", file}, "editor", {}, qRgb(0, 255, 0)},
        {"the entry's icon before the window's", AppNames::App{"Editor", "vector-only"}, "editor",
         windowIcon, qRgb(255, 0, 0)},
        {"an entry icon the theme lacks: the id's",
         AppNames::App{"Pixels", "missing"},
         "pixels",
         {},
         qRgb(0, 0, 255)},
        {"the id in lower case", std::nullopt, "Pixels", {}, qRgb(0, 0, 255)},
        {"a missing file: the window's", AppNames::App{"Editor", "/no/such/icon.svg"}, "editor",
         windowIcon, qRgb(255, 255, 0)},
        {"nothing but the window's", std::nullopt, "XTerm", windowIcon, qRgb(255, 255, 0)},
        {"nothing at all", std::nullopt, "XTerm", {}, 0},
        {"an entry without an icon", AppNames::App{"Editor", ""}, "editor", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QIcon icon = appIcon(c.entry, c.appID, c.window);
        // Whether an icon exists is checked for every case; its colour only where one is expected.
        EXPECT_EQ(icon.isNull(), c.colour == 0);
        if (c.colour != 0) {
            EXPECT_EQ(centre(icon), c.colour);
        }
    }
}

}  // namespace
}  // namespace tilvar
